// vintra_packer ASSET_DIR OUT_DIR: checks the asset sources in ASSET_DIR and
// writes OUT_DIR/asset_data.cpp, OUT_DIR/asset_ids.h and the bare block as
// OUT_DIR/asset_block.bin. A fault in the sources is one line on stderr that
// names the file at fault, and exit status 1; nothing is written then.
#include "packer.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;
using vintra::packer::PackError;

namespace {

// Written beside and renamed into place, so a failed run never leaves a
// half-written file that looks up to date.
void write_file(const fs::path& path, const void* data, size_t size) {
    fs::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), std::streamsize(size));
        if (!out) throw PackError(tmp.generic_string() + ": cannot be written");
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) throw PackError(path.generic_string() + ": cannot be written (" + ec.message() + ")");
}

// The header is rewritten only when it changes, so sources that include it
// are not rebuilt for a change of pixels alone.
void write_if_changed(const fs::path& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream old;
    old << in.rdbuf();
    if (in && old.str() == text) return;
    write_file(path, text.data(), text.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: vintra_packer ASSET_DIR OUT_DIR\n";
        return 2;
    }
    try {
        vintra::engine::AssetData assets = vintra::packer::load_assets(argv[1]);
        std::vector<uint8_t> block = vintra::packer::write_block(assets);
        vintra::engine::read_asset_block(block.data(), block.size());

        fs::path out = argv[2];
        std::error_code ec;
        fs::create_directories(out, ec);
        if (ec) throw PackError(out.generic_string() + ": cannot be created (" + ec.message() + ")");
        std::string source = vintra::packer::asset_data_source(block);
        write_file(out / "asset_block.bin", block.data(), block.size());
        write_if_changed(out / "asset_ids.h", vintra::packer::asset_ids_header(assets));
        write_file(out / "asset_data.cpp", source.data(), source.size());
    } catch (const PackError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    } catch (const vintra::engine::AssetError& e) {
        std::cerr << "vintra_packer: the block it wrote does not read back: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
