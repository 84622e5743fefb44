// The headless runner's command line, input script and state dump, through
// the game's own executable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/headless/input_script.h"

namespace {

// What one run of the program leaves to check: `status` is its exit code, or -1 when the process
// did not exit normally, and `err` is all it wrote to stderr, newlines included.
struct Result {
    int status;
    std::string err;
};

// Files of their own for each test: CTest runs the tests side by side.
std::string temp(const std::string& name) {
    // Call it only while a test is running, since current_test_info() is null otherwise. The name
    // carries the test's name but not its suite's: "a.json" in SameSeedAndInputGiveTheSameDump
    // becomes vintra_SameSeedAndInputGiveTheSameDump_a.json in the temp directory.
    return testing::TempDir() + "vintra_" + testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name;
}

// The command goes through the shell with `args` pasted in unquoted, so paths in it must hold no
// spaces or shell characters. It blocks until the program ends; each call in a test overwrites the
// same stderr file, which is why the text is read back before returning.
Result vintra(const std::string& args) {
    std::string err_file = temp("stderr.txt");
    std::string cmd = std::string(VINTRA_BINARY) + " " + args + " 2>" + err_file + " >/dev/null";
    int raw = std::system(cmd.c_str());
    std::ifstream in(err_file);
    std::stringstream ss;
    ss << in.rdbuf();
    // std::system gives a wait status rather than the exit code, so the code has to be unpacked
    // before it can be compared with 0 or 2.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ss.str()};
}

// A file that can't be opened reads as an empty string, not as an error. Binary mode keeps the
// bytes as written for exact comparison.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string write(const std::string& name, const std::string& text) {
    std::string path = temp(name);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // program is started.
    std::ofstream(path) << text;
    return path;
}

TEST(Runner, FirstFrameDumpHoldsTheRunStateAndThePlacedInstances) {
    std::string dump = temp("frame1.json");
    // A failed run must stop the test here: parsing an absent dump would throw.
    ASSERT_EQ(vintra("--headless --frames 1 --dump " + dump).status, 0);
    auto j = nlohmann::json::parse(slurp(dump));
    EXPECT_EQ(j["frame"], 1);
    EXPECT_EQ(j["room"], "rm_randuntest");
    EXPECT_EQ(j["globals"]["DEBUG"], 0);
    // The run state first, then the six placed instances in creation order
    // (among them whatever their create handlers made).
    const std::vector<std::string> placed = {"obj_player", "obj_controller", "obj_camera", "obj_lighting",
                                             "obj_randun_controller", "obj_floor_handler"};
    std::vector<std::string> objects;
    // Other objects are skipped but repeats are kept, so a second copy of a placed object fails
    // the comparison just as a wrong order does.
    for (const auto& i : j["instances"])
        if (std::find(placed.begin(), placed.end(), i["object"]) != placed.end()) objects.push_back(i["object"]);
    EXPECT_EQ(objects, placed);
    EXPECT_EQ(j["instances"][0]["object"], "obj_persistent");
    const auto& run = j["instances"][0]["vars"];
    EXPECT_EQ(run["hp"], 25);
    EXPECT_EQ(run["flowers"], 0);
    EXPECT_EQ(run["floors"], 1);
    EXPECT_EQ(run["skeletons"], 0);
    EXPECT_EQ(j["instances"][0]["id"], 100001);
}

TEST(Runner, SameSeedAndInputGiveTheSameDump) {
    // D is held from frame 1 to 20; the up key goes down in frame 25 and stays down to the end of
    // the 60 frames.
    std::string input = write("walk.txt", "# walk right, then up\n1 key_down D\n20 key_up D\n25 key_down vk_up\n");
    auto run = [&](int seed, const std::string& name) {
        std::string dump = temp(name);
        // EXPECT, not ASSERT: the fatal macros return without a value, which a lambda returning a
        // string can't do.
        EXPECT_EQ(vintra("--headless --frames 60 --seed " + std::to_string(seed) + " --input " + input +
                         " --dump " + dump).status, 0);
        return slurp(dump);
    };
    std::string a = run(1234, "a.json"), b = run(1234, "b.json"), c = run(99999, "c.json");
    // Two missing dumps would both read as empty and compare equal.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    auto ja = nlohmann::json::parse(a), jc = nlohmann::json::parse(c);
    // Guards against a seed that is ignored, which the equality above would not notice.
    EXPECT_NE(ja["instances"][0]["vars"]["get_timer_old"], jc["instances"][0]["vars"]["get_timer_old"]);
}

TEST(Runner, DumpEveryWritesOneObjectPerLine) {
    std::string dump = temp("every.jsonl");
    ASSERT_EQ(vintra("--headless --frames 10 --dump-every 5 --dump " + dump).status, 0);
    std::istringstream lines(slurp(dump));
    std::vector<int> frames;
    for (std::string line; std::getline(lines, line);) frames.push_back(nlohmann::json::parse(line)["frame"]);
    EXPECT_EQ(frames, (std::vector<int>{5, 10}));

    // A game that ends early (F4 in frame 7) leaves its last frame in the dump too.
    std::string quit = write("quit.txt", "7 key_down vk_f4\n");
    // The dump path is the one used above, so expecting exactly 5 and 7 also shows that a new run
    // replaces the old lines instead of adding to them.
    ASSERT_EQ(vintra("--headless --frames 20 --dump-every 5 --input " + quit + " --dump " + dump).status, 0);
    std::istringstream again(slurp(dump));
    frames.clear();
    for (std::string line; std::getline(again, line);) frames.push_back(nlohmann::json::parse(line)["frame"]);
    EXPECT_EQ(frames, (std::vector<int>{5, 7}));
}

TEST(Runner, BadArgumentsFilesAndLinesExitTwoWithOneLine) {
    std::string bad = write("bad.txt", "1 key_down D\n\n3 jump high\n");
    struct Case { std::string args; std::string names; } cases[] = {
        {"--bogus", "--bogus"},
        {"--headless", "--frames"},
        {"--headless --frames ten", "ten"},
        {"--headless --frames 5 --input /nonexistent/script.txt", "/nonexistent/script.txt"},
        {"--headless --frames 5 --input " + bad, bad + ":3: unknown event 'jump'"},
        {"--headless --frames 5 --screenshot 0:x.png", "0:x.png"},
        {"--headless --frames 5 --dump /nonexistent/dir/out.json", "/nonexistent/dir/out.json"},
    };
    for (const auto& c : cases) {
        Result r = vintra(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.names), std::string::npos) << c.args << " -> " << r.err;
        // Exactly one newline means that the message ends its line and nothing follows it, such as
        // a usage text.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST(InputScript, ParsesEveryEventKind) {
    using vintra::headless::ScriptEvent;
    // The frames are out of order on purpose: the frame 5 event comes first in the text and must
    // end up last, at index 5.
    std::istringstream in("5 key_down vk_f11\n1 mouse_move 10.5 20 # comment\n1 mouse_down mb_right\n"
                          "2 pad_axis gp_axislh -0.5\n2 pad_down gp_shoulderlb\n3 key_up 87\n");
    auto events = vintra::headless::parse_input_script(in, "t");
    ASSERT_EQ(events.size(), 6u);
    // Sorted by frame, file order within a frame.
    EXPECT_EQ(events[0].kind, ScriptEvent::Kind::MouseMove);
    EXPECT_EQ(events[1].kind, ScriptEvent::Kind::MouseDown);
    EXPECT_EQ(events[1].code, 2);
    EXPECT_FLOAT_EQ(events[2].a, -0.5f);
    EXPECT_EQ(events[3].code, 32775);
    // A key may be given as a plain number, which is taken as the code itself.
    EXPECT_EQ(events[4].code, 87);
    EXPECT_EQ(events[5].code, 122);

    // In turn: a frame that is no number, a missing key, an unknown key, an axis value of 2, a
    // missing y and an unknown button.
    for (const char* bad : {"x key_down W", "1 key_down", "1 key_down NOPE", "1 pad_axis gp_axislh 2",
                            "1 mouse_move 1", "1 pad_down gp_nothing"}) {
        std::istringstream b(bad);
        EXPECT_THROW(vintra::headless::parse_input_script(b, "t"), vintra::headless::ScriptError) << bad;
    }
}

}  // namespace
