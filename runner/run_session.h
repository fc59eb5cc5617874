#pragma once
// One run of the document: its output, how to read the interpreter's
// messages, and the temporary copy it ran from.
#include <cstdint>
#include <string>

#include "runner/error_lines.h"
#include "runner/run_output.h"

namespace run {

struct Session {
  ~Session() { RemoveCopy(); }
  void RemoveCopy();  // the temporary copy and its folder, once the run has ended

  OutputBuffer output;
  Dialect dialect = Dialect::Other;
  // The document's line labels when the run began: edits made while it runs
  // do not move the lines its messages name.
  LineLabels labels;
  std::string endPrompt;
  std::string tempDir;  // removed when the run ends; empty when it ran the file itself
  // "Running", then the exit status.
  std::string status;
  bool inputClosed = false;

  // The document line an output line names, or -1.
  int32_t Target(size_t index) const { return ErrorLine(dialect, output.Line(index), labels); }
};

// "Exit status 3", or that the program was ended (by Stop or a crash).
std::string ExitText(int code, bool crashed);

}  // namespace run
