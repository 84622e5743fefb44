// The headless runner's command line, input script and state dump, through
// the game's own executable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/png.h"
#include "platform/headless/input_script.h"
#include "platform/headless/quote.h"

namespace {

// What one run of the executable leaves for a test to check: its exit code and the whole of its
// stderr. Its stdout is thrown away, so nothing here can be asserted about it.
struct Result {
    int status;
    std::string err;
};

// Files of their own for each test: CTest runs the tests side by side.
std::string temp(const std::string& name) {
    // The same name gives the same path throughout one test, so a file can be named again instead
    // of keeping its path. googletest has no current test outside a running one and returns null
    // there, so this must not be called from a static initializer.
    return testing::TempDir() + "vintra_" + testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name;
}

// Runs the executable through the shell and waits for it. The arguments are shell text, not a
// list: callers rely on that to pass an empty value as '' and a line break through $(printf ...).
// Each call in a test overwrites the same stderr file, which is read back before returning.
Result vintra(const std::string& args) {
    std::string err_file = temp("stderr.txt");
    std::string cmd = std::string(VINTRA_BINARY) + " " + args + " 2>" + err_file + " >/dev/null";
    int raw = std::system(cmd.c_str());
    std::ifstream in(err_file);
    std::stringstream ss;
    ss << in.rdbuf();
    // std::system gives a wait status with the exit code packed inside, so it has to be unpacked
    // before it can be compared with 0, 2 or 3. An abnormal end becomes -1, which matches none of
    // them.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ss.str()};
}

// Reads a file byte for byte. A file that cannot be opened gives an empty string and no error, so
// tests that compare contents also check that they are not empty.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The temporary stream is destroyed at the end of its statement, which flushes and closes the file
// before the path is handed to another process. The text goes out by its length, so zero bytes
// inside it are kept.
std::string write(const std::string& name, const std::string& text) {
    std::string path = temp(name);
    std::ofstream(path) << text;
    return path;
}

TEST(Runner, FirstFrameDumpHoldsTheRunStateAndThePlacedInstances) {
    std::string dump = temp("frame1.json");
    ASSERT_EQ(vintra("--headless --frames 1 --dump " + dump).status, 0);
    auto j = nlohmann::json::parse(slurp(dump));
    EXPECT_EQ(j["frame"], 1);
    EXPECT_EQ(j["room"], "rm_randuntest");
    EXPECT_EQ(j["globals"]["DEBUG"], 0);
    // The run state first, then the six placed instances in creation order
    // (among them whatever their create handlers made).
    const std::vector<std::string> placed = {"obj_player", "obj_controller", "obj_camera", "obj_lighting",
                                             "obj_randun_controller", "obj_floor_handler"};
    // Keeps the dump's order and any repeats, so the comparison fails on a missing, doubled or
    // reordered object while instances of other kinds may lie between them.
    std::vector<std::string> objects;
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
    // D is held from frame 1 to frame 20; the up arrow goes down in frame 25 and stays down to the
    // end of the run at frame 60.
    std::string input = write("walk.txt", "# walk right, then up\n1 key_down D\n20 key_up D\n25 key_down vk_up\n");
    auto run = [&](int seed, const std::string& name) {
        std::string dump = temp(name);
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which does not compile in
        // a lambda that returns a string.
        EXPECT_EQ(vintra("--headless --frames 60 --seed " + std::to_string(seed) + " --input " + input +
                         " --dump " + dump).status, 0);
        return slurp(dump);
    };
    std::string a = run(1234, "a.json"), b = run(1234, "b.json"), c = run(99999, "c.json");
    // Two missing dumps would both read as empty and compare equal, so the match below means
    // something only once this holds.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    auto ja = nlohmann::json::parse(a), jc = nlohmann::json::parse(c);
    // A different seed must show up in the run state; otherwise the equal dumps above could come
    // from a seed that is ignored.
    EXPECT_NE(ja["instances"][0]["vars"]["get_timer_old"], jc["instances"][0]["vars"]["get_timer_old"]);
}

// Expects one JSON object per line and returns their frame numbers in file order. A line that is
// not JSON throws and so fails the test.
std::vector<int> dumped_frames(const std::string& path) {
    std::istringstream lines(slurp(path));
    std::vector<int> frames;
    for (std::string line; std::getline(lines, line);) frames.push_back(nlohmann::json::parse(line)["frame"]);
    return frames;
}

TEST(Runner, DumpEveryWritesEveryKthFrameAndTheLastFrameOnce) {
    std::string dump = temp("every.jsonl");
    // A game that ends early (F4 in frame 7) ends the dump with its last frame too.
    std::string quit = write("quit.txt", "7 key_down vk_f4\n");
    // The last frame is added only when the interval has not already hit it: 10 frames by 5 give 5
    // and 10, with 10 once, while 5 frames by 3 give 3 and then 5. An interval longer than the run
    // leaves just the last frame.
    struct Case { std::string args; std::vector<int> frames; } cases[] = {
        {"--frames 10 --dump-every 5", {5, 10}},
        {"--frames 5 --dump-every 3", {3, 5}},
        {"--frames 5 --dump-every 7", {5}},
        {"--frames 20 --dump-every 5 --input " + quit, {5, 7}},
    };
    for (const auto& c : cases) {
        // Every case dumps to the same path, so the frames match only if a run replaces the old
        // file instead of adding to it.
        ASSERT_EQ(vintra("--headless " + c.args + " --dump " + dump).status, 0) << c.args;
        EXPECT_EQ(dumped_frames(dump), c.frames) << c.args;
    }
}

// One line on stderr, short whatever it names.
void expect_one_short_line(const Result& r, const std::string& what) {
    // Counting line breaks also catches a value echoed raw: an argument or key name holding its
    // own line break would make the count 2.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << what << " -> " << r.err.substr(0, 300);
    EXPECT_LT(r.err.size(), 300u) << what;
}

// Each row pairs shell arguments with a fragment of the expected message, so a row may check just
// the part that differs, such as the quoted value.
TEST(Runner, BadArgumentsAndFilesExitTwoWithOneLineNamingThem) {
    std::string out = temp("out.json"), folder = testing::TempDir();
    std::string script = write("fine.txt", "1 key_down D\n");
    const std::string run = "--headless --frames 5 ";
    // The numeric rows sit just outside their ranges: 1000000001 is one past the frame limit and
    // 9007199254740993 is 2^53 + 1. The "/./" row spells the dump's path another way, so outputs
    // must be compared as files and not as text. In the long row the two dashes count towards the
    // 60 characters shown, leaving 58 of the x's.
    struct Case { std::string args; std::string says; } cases[] = {
        {"--bogus", "unknown argument '--bogus'"},
        {"--frames 5 --dump " + out, "need --headless"},
        {"--headless", "--headless needs --frames N"},
        {"--headless --frames ten", "--frames takes a whole number from 1 to 1000000000, not 'ten'"},
        {"--headless --frames 0", "not '0'"},
        {"--headless --frames 1000000001", "not '1000000001'"},
        {"--headless --frames \"$(printf '1\\n2')\"", "not '1\\n2'"},
        {"--headless --frames 5 --frames 6", "--frames is given twice"},
        {run + "--seed 9223372036854775807", "--seed takes a whole number from 0 to 2^53, not '9223372036854775807'"},
        {run + "--seed 9007199254740993", "not '9007199254740993'"},
        {run + "--seed -1", "not '-1'"},
        {run + "--dump-every 0 --dump " + out, "--dump-every takes a whole number from 1, not '0'"},
        {run + "--dump-every 3", "--dump-every needs --dump FILE"},
        {run + "--input /nonexistent/script.txt", "cannot read input script '/nonexistent/script.txt'"},
        {run + "--input " + folder, "is a folder"},
        {run + "--input ''", "--input has an empty value"},
        {run + "--input " + script + " --input " + script, "--input is given twice"},
        {run + "--dump ''", "--dump has an empty value"},
        {run + "--dump " + folder, "is a folder"},
        {run + "--dump /nonexistent/dir/out.json", "there is no folder '/nonexistent/dir'"},
        {run + "--dump " + out + " --dump " + temp("other.json"), "--dump is given twice"},
        {run + "--screenshot 0:x.png", "--screenshot takes F:FILE.png with F from 1 to 1000000000, not '0:x.png'"},
        {run + "--screenshot 3:", "not '3:'"},
        {run + "--screenshot 6:" + out, "is after the last frame, 5"},
        {run + "--screenshot 3:" + folder, "is a folder"},
        {run + "--screenshot 3:/nonexistent/dir/x.png", "there is no folder '/nonexistent/dir'"},
        {run + "--dump " + out + " --screenshot 3:" + out, "is named by two outputs"},
        {run + "--dump " + out + " --screenshot 3:" + folder + "/./" + out.substr(folder.size()), "is named by two outputs"},
        // A long argument is quoted by its first 60 characters.
        {"--" + std::string(100000, 'x'), "unknown argument '--" + std::string(58, 'x') + "...'"},
    };
    for (const auto& c : cases) {
        // Removed before each run, so a file found afterwards can only have been written by the
        // run that was refused.
        std::remove(out.c_str());
        Result r = vintra(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(r.err.rfind("vintra: ", 0), 0u) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args.substr(0, 200) << " -> " << r.err.substr(0, 300);
        expect_one_short_line(r, c.args.substr(0, 200));
        // Nothing is written for a run that is refused.
        EXPECT_FALSE(std::ifstream(out).good()) << c.args;
    }
}

TEST(Runner, BadScriptLinesExitTwoWithOneLineNamingThem) {
    struct Case { std::string script; std::string says; } cases[] = {
        {"1 key_down D\n\n3 jump high\n", "line 3: unknown event 'jump'"},
        {"x key_down W\n", "line 1: bad frame number 'x'"},
        {"0 key_down W\n", "bad frame number '0'"},
        {"1 key_down\n", "key_down takes 1 argument"},
        {"1 key_down NOPE\n", "unknown key 'NOPE'"},
        {"1 mouse_move 3e9 0\n", "bad mouse position '3e9' (a number from -1000000 to 1000000)"},
        {"1 mouse_move 0 -1000001\n", "bad mouse position '-1000001'"},
        {"1 mouse_move nan 0\n", "bad mouse position 'nan'"},
        {"1 pad_axis gp_axislh 2\n", "bad axis deflection '2' (a number from -1 to 1)"},
        {"1 pad_axis gp_axislh -1.5\n", "bad axis deflection '-1.5'"},
        {"1 pad_down gp_nothing\n", "unknown pad button 'gp_nothing'"},
        {"1 mouse_down mb_nothing\n", "unknown mouse button 'mb_nothing'"},
        // Only the file's first bytes may be a byte-order mark.
        {"1 key_down W\n\xEF\xBB\xBF" "2 key_up W\n", "line 2: bad frame number '\xEF\xBB\xBF" "2'"},
        {std::string("1 key_down A\0B\n", 15), "unknown key 'A\\x00B'"},
        {"1 key_down \x1b[2J\x7f\n", "unknown key '\\x1b[2J\\x7f'"},
        {"1 key_down " + std::string(10 << 20, 'K') + "\n", "unknown key '" + std::string(60, 'K') + "...'"},
    };
    for (const auto& c : cases) {
        std::string script = write("script.txt", c.script);
        Result r = vintra("--headless --frames 1 --input " + script);
        EXPECT_EQ(r.status, 2) << c.says;
        // The path is quoted with the runner's own helper, because a long temporary path is cut in
        // the message as well.
        EXPECT_NE(r.err.find("vintra: input script " + vintra::headless::in_quotes(script) + " line "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.says << " -> " << r.err.substr(0, 300);
        expect_one_short_line(r, c.says);
    }
}

TEST(Runner, ValuesAtTheEndsOfTheirRangesAreTaken) {
    // Both ends of each range are inclusive: 1000000 and -1000000 for the pointer, -1 and 1 for an
    // axis. The seed below is exactly 2^53, one less than the value refused above.
    std::string script = write("edges.txt", "1 mouse_move 1000000 -1000000\n1 pad_axis gp_axisrv -1\n2 pad_axis gp_axislh 1\n");
    Result r = vintra("--headless --frames 2 --seed 9007199254740992 --input " + script);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

// The pointer moves in frame 3, so frame 3 looks unlike frame 2 unless it draws nothing.
const std::string kPointerMoves = "3 mouse_move 100 100\n";

TEST(Runner, ScreenshotOfAFrameThatDrawsNothingIsTheLastFrameDrawn) {
    // Runs six frames with a screenshot for each frame asked for and returns the PNG bytes in the
    // same order. Each picture is deleted once read, so a later run that fails to write one cannot
    // pass with an old copy.
    auto shots = [&](const std::string& script, const std::vector<int>& frames) {
        std::string args = "--headless --frames 6 --input " + write("script.txt", script);
        for (int f : frames) args += " --screenshot " + std::to_string(f) + ":" + temp(std::to_string(f) + ".png");
        EXPECT_EQ(vintra(args).status, 0) << script;
        std::vector<std::string> pictures;
        for (int f : frames) {
            pictures.push_back(slurp(temp(std::to_string(f) + ".png")));
            EXPECT_FALSE(pictures.back().empty()) << f;
            std::remove(temp(std::to_string(f) + ".png").c_str());
        }
        return pictures;
    };
    auto drawn = shots(kPointerMoves, {2, 3});
    // The baseline for the rest: if frames 2 and 3 looked alike, a repeated frame 2 could not be
    // told from a drawn frame 3.
    ASSERT_NE(drawn[0], drawn[1]);
    // F5 in frame 3 restarts the game: frame 3 draws nothing and shows frame 2,
    // whether frame 2 was saved too or not.
    std::string restart = kPointerMoves + "3 key_down vk_f5\n";
    EXPECT_EQ(shots(restart, {2, 3}), (std::vector<std::string>{drawn[0], drawn[0]}));
    // Frame 2 is not asked for here, so its picture must be available even when no screenshot
    // names it.
    EXPECT_EQ(shots(restart, {3}), (std::vector<std::string>{drawn[0]}));
    // Pressed again in frame 4, before the first frame of the new run draws.
    std::string twice = restart + "4 key_up vk_f5\n4 key_down vk_f5\n";
    // Frames 3 and 4 both draw nothing, so the picture has to carry over two frames and still be
    // frame 2.
    EXPECT_EQ(shots(twice, {4}), (std::vector<std::string>{drawn[0]}));

    // Before any frame is drawn the window is black.
    std::string black = temp("black.png");
    ASSERT_EQ(vintra("--headless --frames 2 --input " + write("first.txt", "1 key_down vk_f5\n") +
                     " --screenshot 1:" + black).status, 0);
    vintra::engine::Image image = vintra::engine::read_png(black);
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 360);
    // All 640 * 360 = 230400 pixels must be opaque black, so a picture that is only partly black
    // fails.
    EXPECT_EQ(std::count(image.pixels.begin(), image.pixels.end(), 0xFF000000u), 640 * 360);
}

// The game quits in frame 7 of 20. The shot at frame 5 is already due and must exist; those at 9
// and 12 can no longer be taken, and each gets its own line on stderr.
TEST(Runner, GameEndedBeforeAShotExitsThree) {
    std::string quit = write("quit.txt", "7 key_down vk_f4\n");
    std::string dump = temp("d.json"), a = temp("a.png"), b = temp("b.png"), c = temp("c.png");
    // Clears leftovers of an earlier run, which would otherwise make the checks for absent files
    // fail.
    for (const std::string& f : {dump, a, b, c}) std::remove(f.c_str());
    Result r = vintra("--headless --frames 20 --input " + quit + " --dump " + dump + " --screenshot 12:" + c +
                      " --screenshot 5:" + a + " --screenshot 9:" + b);
    EXPECT_EQ(r.status, 3);
    using vintra::headless::shortened;
    // The shots are given as 12, 5, 9 but reported as 9, then 12: the messages follow frame order,
    // not command-line order.
    EXPECT_EQ(r.err, "vintra: the game ended at frame 7; " + shortened(b) + " (frame 9) was not written\n"
                     "vintra: the game ended at frame 7; " + shortened(c) + " (frame 12) was not written\n");
    EXPECT_FALSE(slurp(a).empty());
    EXPECT_FALSE(std::ifstream(b).good());
    EXPECT_FALSE(std::ifstream(c).good());
    // Exit code 3 does not cancel the dump, which still ends with the last frame that ran.
    EXPECT_EQ(nlohmann::json::parse(slurp(dump))["frame"], 7);
}

TEST(Quoting, ShowsAtMostSixtyCharactersWithControlBytesEscaped) {
    using vintra::headless::in_quotes;
    std::string e_acute = "\xC3\xA9";
    std::string sixty_e;
    for (int i = 0; i < 60; ++i) sixty_e += e_acute;
    // The limit counts characters, not bytes: sixty two-byte letters are 120 bytes and are shown
    // whole, and one more brings the dots. Bytes that do not form valid UTF-8 are escaped one at a
    // time, so in \xC3( the first byte is escaped and the bracket stays as it is.
    struct Case { std::string text, shown; } cases[] = {
        {"vk_left", "'vk_left'"},
        {"", "''"},
        {std::string(60, 'a'), "'" + std::string(60, 'a') + "'"},
        {std::string(61, 'a'), "'" + std::string(60, 'a') + "...'"},
        {"a\nb\r\tc\\", "'a\\nb\\r\\tc\\\\'"},
        {std::string("\0\x01\x7f", 3), "'\\x00\\x01\\x7f'"},
        {sixty_e + e_acute, "'" + sixty_e + "...'"},              // cut between characters, not inside one
        {"\xE2\x82\xAC \xF0\x9F\x90\x89", "'\xE2\x82\xAC \xF0\x9F\x90\x89'"},
        {"\xC2\x85", "'\\xc2\\x85'"},                           // a C1 control
        {"\xFF\xC3(\xE2\x82", "'\\xff\\xc3(\\xe2\\x82'"},       // broken sequences
        {"\xC0\xAF\xED\xA0\x80", "'\\xc0\\xaf\\xed\\xa0\\x80'"},  // overlong, surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(in_quotes(c.text), c.shown) << c.shown;
}

TEST(InputScript, ParsesEveryEventKind) {
    using vintra::headless::ScriptEvent;
    // The events are out of frame order on purpose. The frame 5 line comes first in the text and
    // must end up last, at index 5, while the two events of frame 1 and the two of frame 2 keep
    // their order.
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
    // A key may be given as a plain number, which is taken as the key code itself; 87 is the code
    // of W.
    EXPECT_EQ(events[4].code, 87);
    EXPECT_EQ(events[5].code, 122);

}

TEST(InputScript, TakesAByteOrderMarkAndCrlfLineEnds) {
    std::istringstream plain("1 key_down W # walk\n2 mouse_move -3 4\n"),
        windows("\xEF\xBB\xBF" "1 key_down W # walk\r\n2 mouse_move -3 4\r\n");
    auto a = vintra::headless::parse_input_script(plain, "t"), b = vintra::headless::parse_input_script(windows, "t");
    // Both sizes are settled before the loop, which indexes the two lists together.
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(b[i].frame, a[i].frame);
        EXPECT_EQ(b[i].kind, a[i].kind);
        EXPECT_EQ(b[i].code, a[i].code);
        EXPECT_EQ(b[i].a, a[i].a);
        EXPECT_EQ(b[i].b, a[i].b);
    }
    // Fixed values as well as the comparison, so that two scripts misread in the same way do not
    // pass.
    EXPECT_EQ(b[0].code, 'W');
    EXPECT_EQ(b[1].b, 4);
}

}  // namespace
