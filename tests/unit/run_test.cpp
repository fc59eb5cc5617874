// F5: choosing the interpreter, its argument vector, the output it prints,
// the lines its messages name, and the run as the editor drives it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "editor_fixture.h"
#include "runner/error_lines.h"
#include "runner/run_command.h"
#include "runner/run_output.h"
#include "runner/run_session.h"

namespace fs = std::filesystem;

namespace {

// Sets the variable for the whole process, replacing an earlier value: the 1 passed to setenv asks
// for that. On Windows an empty value removes the variable.
void SetEnv(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  setenv(name, value.c_str(), 1);
#endif
}

// A folder of the test's own, removed at the end.
struct TempDir {
  fs::path path;
  TempDir() {
    // The name is built from the running test's, and current_test_info() is null outside a test,
    // so a TempDir can be made only while one runs. Members of a fixture qualify, as the fixture
    // is constructed within its test.
    path =
        fs::temp_directory_path() /
        ("tidybas-run-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Whatever already lies at this path is deleted before the folder is made.
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  // An executable file of this name (a .exe beside it on Windows).
  std::string Program(const std::string& name) const {
#ifdef _WIN32
    const fs::path p = path / (name + ".exe");
#else
    const fs::path p = path / name;
#endif
    // The temporary stream closes at the end of this statement, so the file exists with its
    // content before its permissions change. owner_all includes the execute bit, without which
    // FindProgram would not take the file on systems that have one.
    std::ofstream(p) << "#!/bin/sh\n";
    fs::permissions(p, fs::perms::owner_all);
    return p.string();
  }
};

}  // namespace

// --- the messages of the interpreters, as they printed them ---

TEST(ErrorLine, ReadsEachInterpretersMessagesInTheGuttersNumbering) {
  // 10 PRINT "a" / 20 X = 1 / 0 / 30 PRINT "b": the numbers label lines 0 to 2.
  const run::LineLabels labels = {{10, 0}, {20, 1}, {30, 2}};
  const struct {
    run::Dialect dialect;
    const char* output;
    int32_t line;
  } cases[] = {
      // bwbasic 2.20 names a numbered program's line by its number.
      {run::Dialect::Bwbasic, "ERROR in line 20: Divide by 0.", 1},
      {run::Dialect::Bwbasic, "ERROR in line 20: Incomplete statement", 1},
      {run::Dialect::Bwbasic, "ERROR in line 30: Line number 500 not found", 2},
      {run::Dialect::Bwbasic, "ERROR in line 40: Divide by 0.", -1},  // no such number
      {run::Dialect::Bwbasic, "ERROR: Divide by 0.", -1},             // an unnumbered program
      {run::Dialect::Bwbasic, "bwBASIC: ", -1},
      {run::Dialect::Bwbasic, "---Error in e.yab, line 2:", -1},
      // yabasic 2.90 counts from 1, with the file as it was given.
      {run::Dialect::Yabasic, "---Error in e.yab, line 5:", 4},
      {run::Dialect::Yabasic, "---Error in /tmp/r24/e4.yab, line 4:", 3},
      {run::Dialect::Yabasic, "---Error in my, line 3.yab, line 2:", 1},
      {run::Dialect::Yabasic, "---Warning in e.yab, line 7:", 6},
      {run::Dialect::Yabasic, "---Dump: sub f() called in e5.yab,4", 3},
      {run::Dialect::Yabasic, "---Error: can't find label 'nowhere'", -1},
      {run::Dialect::Yabasic, "---Error: Program stopped due to an error", -1},
      {run::Dialect::Yabasic, "   gosub nowhere", -1},
      {run::Dialect::Yabasic, "---Error in e.yab, line 0:", -1},
      {run::Dialect::Yabasic, "ERROR in line 20: Divide by 0.", -1},
      {run::Dialect::Other, "---Error in e.yab, line 5:", -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(run::ErrorLine(c.dialect, c.output, labels), c.line) << c.output;
}

// DialectOf looks at the last part of the path, after either kind of slash, without regard to case
// or a .exe ending. A label is a number at the start of the line, after optional blanks, that ends
// at a blank or the end of the line; 20PRINT has none.
TEST(ErrorLine, TellsTheDialectByTheProgramsNameAndLabelsByTheLinesStart) {
  EXPECT_EQ(run::DialectOf("/usr/bin/bwbasic"), run::Dialect::Bwbasic);
  EXPECT_EQ(run::DialectOf("C:\\Tools\\YABASIC.EXE"), run::Dialect::Yabasic);
  EXPECT_EQ(run::DialectOf("/usr/bin/brandy"), run::Dialect::Other);
  EXPECT_EQ(run::LineLabel("  20 PRINT"), 20);
  EXPECT_EQ(run::LineLabel("20"), 20);
  EXPECT_EQ(run::LineLabel("20PRINT"), -1);
  EXPECT_EQ(run::LineLabel("PRINT 20"), -1);
  EXPECT_EQ(run::LineLabel(""), -1);
}

// --- the command ---

TEST(RunCommand, TheFileIsAlwaysOneArgumentOfItsOwn) {
  // The name holds blanks, quotes and shell characters. It must come through as one argument,
  // which works only if the command is split into words before %f is filled in.
  const std::string file = "/home/u/my prog; rm -rf ~ $(x) \"q\".bas";
  const struct {
    const char* command;
    std::vector<std::string> argv;
  } cases[] = {
      {"bwbasic %f", {"bwbasic", file}},
      {"  brandy   -quit\t%f  ", {"brandy", "-quit", file}},
      {"yabasic", {"yabasic", file}},  // no %f: the file goes last
      {"\"/opt/my basic/run\" --file=%f -x", {"/opt/my basic/run", "--file=" + file, "-x"}},
      {"tool %f %f", {"tool", file, file}},
      {"tool \"\" %f", {"tool", "", file}},
      {"tool 100% %f", {"tool", "100%", file}},
  };
  // Quotes group words and vanish, an empty pair still makes an empty argument, %f is replaced
  // inside a longer word and as often as it occurs, and a lone % stays as it is.
  for (const auto& c : cases) EXPECT_EQ(run::Arguments(c.command, file), c.argv) << c.command;
}

TEST(RunCommand, SettingsLinesAndTheirPrecedence) {
  const auto settings = run::ParseSettings(
      "# my interpreters\r\n"
      ".BAS = pcbasic -n %f\n"
      "\n"
      "yab=yabasic -i %f\n"
      "no equals sign\n"
      "kbs =\n"
      " = lost\n");
  // Two of the lines survive. The key loses its dot and its capitals, and the spaces around the
  // equals sign go. Comments, empty lines, a line without an equals sign, an empty command and an
  // empty key are dropped without an error.
  EXPECT_EQ(settings, (std::map<std::string, std::string>{{"bas", "pcbasic -n %f"},
                                                          {"yab", "yabasic -i %f"}}));
  // The second argument, a command given for this run, beats the settings, and the settings beat
  // the built-in table. A package is named only for a command from the table, so it is empty here.
  EXPECT_EQ(run::Choose("bas", "", settings).command, "pcbasic -n %f");
  EXPECT_EQ(run::Choose("bas", "", settings).package, "");
  EXPECT_EQ(run::Choose("bas", "mybasic %f", settings).command, "mybasic %f");
  const run::Choice yab = run::Choose("yab", "", {});
  EXPECT_EQ(yab.command, "yabasic %f");
  EXPECT_EQ(yab.package, "yabasic");
  // An extension nobody knows runs in the table's first interpreter.
  EXPECT_EQ(run::Choose("txt", "", {}).command, "bwbasic %f");
  EXPECT_EQ(run::Choose("txt", "", {}).endPrompt, "bwBASIC: ");
  // Only the last part of the path counts, so the dot in the folder a.b gives no extension, and
  // neither does the dot that begins a hidden file's name.
  EXPECT_EQ(run::Extension("/a.b/prog.YAB"), "yab");
  EXPECT_EQ(run::Extension("/a.b/prog"), "");
  EXPECT_EQ(run::Extension("/a/.profile"), "");
}

TEST(RunCommand, SettingsFileFollowsTheEnvironment) {
#ifdef _WIN32
  SetEnv("APPDATA", "C:\\Users\\u\\AppData\\Roaming");
  EXPECT_EQ(run::SettingsPath(), "C:\\Users\\u\\AppData\\Roaming\\tidybas\\run.conf");
#else
  SetEnv("XDG_CONFIG_HOME", "/x/config");
  EXPECT_EQ(run::SettingsPath(), "/x/config/tidybas/run.conf");
  // An empty XDG_CONFIG_HOME counts as unset, and the path falls back to .config under HOME.
  SetEnv("XDG_CONFIG_HOME", "");
  SetEnv("HOME", "/home/u");
  EXPECT_EQ(run::SettingsPath(), "/home/u/.config/tidybas/run.conf");
#endif
}

TEST(RunCommand, FindsOnlyAnExecutableProgramOnThePath) {
  TempDir a, b;
  const std::string found = b.Program("bwbasic");
#ifndef _WIN32
  std::ofstream(a.path / "bwbasic") << "not executable";
  const std::string list = a.path.string() + ":" + b.path.string();
#else
  const std::string list = a.path.string() + ";" + b.path.string();
#endif
  EXPECT_EQ(run::FindProgram("bwbasic", list), found);
  EXPECT_EQ(run::FindProgram("yabasic", list), "");
  // A program given with its folder is found although the list is empty. On Windows the four
  // characters of .exe are cut off first, so FindProgram has to add them again; elsewhere nothing
  // is cut.
  EXPECT_EQ(run::FindProgram(found.substr(0, found.size() - (found.ends_with(".exe") ? 4 : 0)), ""),
            found);
  EXPECT_EQ(run::FindProgram((a.path / "nothing").string(), list), "");
}

// --- the output ---

TEST(OutputBuffer, LinesAsTheyComeAndTheLastTenThousandKept) {
  run::OutputBuffer out;
  out.Append("hel");
  out.Append("lo\r\nname? ");
  // End() is one past the last finished line. Text after the last line break is not counted and
  // stays in Partial() until a later piece completes it, as "bob" does for the prompt below.
  EXPECT_EQ(out.End(), 1u);
  EXPECT_EQ(out.Line(0), "hello");
  EXPECT_EQ(out.Partial(), "name? ");
  out.Append("bob\n\n");
  EXPECT_EQ(out.Line(1), "name? bob");
  EXPECT_EQ(out.Line(2), "");
  EXPECT_EQ(out.Partial(), "");

  std::string many;
  for (int i = 0; i < 12000; ++i) many += std::to_string(i) + "\n";
  out.Append(many);
  out.Append("end");
  out.Finish();
  // Three lines stood before, the loop adds 12000, and Finish turns the unfinished "end" into one
  // more: 12004. With 10000 kept, the first is number 2004, which holds 2004 - 3 = 2001.
  EXPECT_EQ(out.End(), 12004u);
  EXPECT_EQ(out.First(), 12004u - run::OutputBuffer::kMaxLines);
  EXPECT_EQ(out.Line(out.First()), "2001");  // lines 3 on count from 0
  EXPECT_EQ(out.Line(12002), "11999");
  EXPECT_EQ(out.Line(12003), "end");
  EXPECT_EQ(out.Line(0), "");  // gone
  EXPECT_EQ(out.Partial(), "");
}

TEST(OutputBuffer, AnEndlessLineIsBrokenSoItsMemoryIsBounded) {
  run::OutputBuffer out;
  const std::string chunk(1000, 'x');
  for (int i = 0; i < 200; ++i) out.Append(chunk);
  // 200 pieces of 1000 bytes make 200000 without a line break. Each full kMaxLineLength of them
  // becomes a line, and the rest waits as the partial one.
  EXPECT_EQ(out.End(), 200000u / run::OutputBuffer::kMaxLineLength);
  EXPECT_LE(out.Partial().size(), run::OutputBuffer::kMaxLineLength);
  EXPECT_EQ(out.Line(0).size(), run::OutputBuffer::kMaxLineLength);
}

// --- the run, as the editor drives it ---

class Running : public ::testing::Test {
 protected:
  TestEditor ed;
  TempDir bin, work;
  std::string savedPath;

  void SetUp() override {
    ed.Start();
    // Copied into a string at once, because a later change of the environment may invalidate the
    // pointer getenv returned.
    savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // PATH holds nothing but the test's own folder, so an interpreter installed on the machine is
    // not found and each test decides which programs exist.
    SetEnv("PATH", bin.path.string());
    SetEnv("XDG_CONFIG_HOME", (work.path / "config").string());
    SetEnv("APPDATA", (work.path / "config").string());
  }
  void TearDown() override { SetEnv("PATH", savedPath); }
  // The latest start the fake runner recorded. There must be one, since back() on an empty vector
  // is undefined.
  const FakeRunner::Run& Last() { return ed.runner.starts.back(); }
};

TEST_F(Running, AMissingInterpreterIsNamedWithItsPackageAndNothingRuns) {
  ed.form.NewFile((work.path / "prog.yab").string());
  ed.form.RunProgram();
  EXPECT_TRUE(ed.runner.starts.empty());
  ASSERT_EQ(ed.files.messages.size(), 1u);
  EXPECT_NE(ed.files.messages[0].find("\"yabasic\""), std::string::npos);
  EXPECT_NE(ed.files.messages[0].find("Debian package \"yabasic\""), std::string::npos);
  // The program is looked for before anything is written, so a missing one leaves no copy behind.
  EXPECT_EQ(ed.files.writes, 0);
}

TEST_F(Running, ASavedFileRunsItselfInItsFolder) {
  const std::string yabasic = bin.Program("yabasic");
  const std::string file = (work.path / "prog.yab").string();
  ed.form.NewFile(file);
  ed.form.RunProgram();
  ASSERT_EQ(ed.runner.starts.size(), 1u);
  // The bare name from the command table has become the full path found on PATH.
  EXPECT_EQ(Last().argv, (std::vector<std::string>{yabasic, file}));
  EXPECT_EQ(Last().dir, work.path.string());
  EXPECT_EQ(ed.files.writes, 0);
  EXPECT_EQ(ed.form.RunSession->dialect, run::Dialect::Yabasic);
}

TEST_F(Running, AnUnsavedDocumentRunsFromACopyWithItsNameThatGoesAtTheEnd) {
  const std::string bwbasic = bin.Program("bwbasic");
  ed.Load({"10 PRINT \"a\"", "20 X = 1 / 0"});  // no file: a .bas
  ed.form.RunProgram();
  ASSERT_EQ(ed.runner.starts.size(), 1u);
  const std::string copy = Last().argv.at(1);
  EXPECT_EQ(Last().argv.at(0), bwbasic);
  EXPECT_EQ(fs::path(copy).filename(), "untitled.bas");
  // The copy's text goes to the fake disk, each line ended by LF, while its folder is made on the
  // real one; that is why the folder is checked through fs.
  EXPECT_EQ(ed.files.disk.at(copy), "10 PRINT \"a\"\n20 X = 1 / 0\n");
  const std::string tempDir = fs::path(copy).parent_path().string();
  EXPECT_EQ(Last().dir, tempDir);
  EXPECT_TRUE(fs::is_directory(tempDir));
  // The test reports the end in the runner's place: exit status 0. The folder must go at this
  // point and the status text must be set.
  ed.form.RunFinished(0, false);
  EXPECT_FALSE(fs::exists(tempDir));
  EXPECT_EQ(ed.form.RunSession->status, "Exit status 0");
}

TEST_F(Running, TheOptionAndTheSettingsFileChooseTheCommand) {
  bin.Program("yabasic");
  const std::string mine = bin.Program("mybasic");
  fs::create_directories(work.path / "config" / "tidybas");
  // The settings are read through the fake files, so they are put there under the path that
  // SettingsPath() derives from the fixture's environment. They turn .bas from bwbasic to yabasic.
  ed.files.disk[run::SettingsPath()] = "bas = yabasic -x %f\n";
  ed.form.NewFile((work.path / "prog.bas").string());
  ed.form.RunProgram();
  EXPECT_EQ(Last().argv.at(1), "-x");
  ed.form.RunFinished(0, false);
  // Cleared by hand beside RunFinished, so that the next RunProgram meets no run under way.
  ed.runner.running = false;
  ed.form.RunWith = "mybasic --now %f";
  ed.form.RunProgram();
  EXPECT_EQ(Last().argv,
            (std::vector<std::string>{mine, "--now", (work.path / "prog.bas").string()}));
}

TEST_F(Running, F5WhileRunningAsksAndRestartsOnlyWhenTold) {
  bin.Program("bwbasic");
  ed.form.NewFile((work.path / "prog.bas").string());
  // 116 is the key code of F5.
  int32_t f5 = 116;
  ed.form.KeyPress(f5);
  ASSERT_EQ(ed.runner.starts.size(), 1u);
  ed.form.KeyPress(f5);
  EXPECT_EQ(ed.runner.restartQuestions, 1);
  EXPECT_EQ(ed.runner.starts.size(), 1u);
  EXPECT_EQ(ed.runner.stops, 0);
  // Until now the fake answered no, so the running program was neither stopped nor started again.
  // The menu item must take the same way as the key: ask, stop once, start once.
  ed.runner.restart = true;
  ed.form.RunMenuItem(platform::MenuItem::Run);
  EXPECT_EQ(ed.runner.restartQuestions, 2);
  EXPECT_EQ(ed.runner.stops, 1);
  EXPECT_EQ(ed.runner.starts.size(), 2u);
}

TEST_F(Running, InputIsEchoedAndSentAndBwbasicsPromptEndsIt) {
  bin.Program("bwbasic");
  ed.form.NewFile((work.path / "prog.bas").string());
  ed.form.RunProgram();
  ed.form.RunOutput("name? ");
  ed.form.RunInput("bob");
  // The program gets the line with a break added, and the echo joins the unfinished prompt, so the
  // output reads as it would in a terminal.
  EXPECT_EQ(ed.runner.written, "bob\n");
  EXPECT_EQ(ed.form.RunSession->output.Line(0), "name? bob");
  // The prompt "bwBASIC: " arrives in two pieces. The input may be closed only once the whole of
  // it stands at the end of the output, so the comparison cannot look at one piece alone.
  ed.form.RunOutput("hi bob\nbwBAS");
  EXPECT_EQ(ed.runner.inputCloses, 0);
  ed.form.RunOutput("IC: ");
  EXPECT_EQ(ed.runner.inputCloses, 1);
  ed.form.RunInput("more");  // the program's input is closed
  EXPECT_EQ(ed.runner.written, "bob\n");
}

TEST_F(Running, ALinkMovesTheCursorToTheNumberedLineAndMarksIt) {
  bin.Program("bwbasic");
  std::vector<std::string> lines;
  for (int i = 1; i <= 60; ++i)
    lines.push_back(std::to_string(i * 10) + " PRINT " + std::to_string(i));
  ed.Load(lines);
  ed.form.RunProgram();
  // Edits while it runs do not move the line a message names.
  ed.Load(std::vector<std::string>(lines.size() + 1, "REM"));
  ed.form.RunOutput("\nERROR in line 450: Divide by 0.\n");
  // Away from column 0, so that the link's move to the line's start can be seen.
  ed.form.CurX = 2;
  ed.form.RunLink(0);  // the empty line names nothing
  EXPECT_EQ(ed.form.CurY, 0);
  ed.form.RunLink(1);
  EXPECT_EQ(ed.form.CurY, 44);
  EXPECT_EQ(ed.form.CurX, 0);
  EXPECT_EQ(modSTR::Lines[44].Mark, 1);
  EXPECT_LE(ed.form.TopLine, 44);
  EXPECT_GT(ed.form.TopLine + ed.form.BoxHeight / ed.form.LineHeight, 44);
  EXPECT_EQ(ed.host.focus, FakeFocus::Canvas);
}

TEST_F(Running, AFailedStartIsToldAndTheCopyRemoved) {
  bin.Program("bwbasic");
  ed.runner.startError = "Permission denied";
  ed.form.RunProgram();
  ASSERT_EQ(ed.files.messages.size(), 1u);
  EXPECT_NE(ed.files.messages[0].find("Permission denied"), std::string::npos);
  // The fake records the attempt although it failed, which is how the copy's name is known. No
  // RunFinished follows a failed start, so RunProgram has to remove the folder itself.
  EXPECT_FALSE(fs::exists(fs::path(Last().argv.at(1)).parent_path()));
}
