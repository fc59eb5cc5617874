#pragma once
// The selection as a range of the document, for the commands that read it.
#include <cstdint>

class frmMain;

namespace edit {

struct Range {
  int32_t X1, Y1, X2, Y2;
};

// The selection ordered from its start to its end, whichever end is the anchor.
Range Normalised(const frmMain& f);

}  // namespace edit
