// Which folder entries a save takes for temporaries of its own target.
#include "core/save_temp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The temporary's name with the random characters filled in.
std::string TempOf(const std::string& target, const std::string& random = "a1B2c3") {
  // The pattern ends in kRandomLength placeholder characters, which are overwritten here. A random
  // part of another length would give a name IsTempOf refuses.
  std::string name = savetemp::Pattern(target);
  name.replace(name.size() - savetemp::kRandomLength, savetemp::kRandomLength, random);
  return name;
}

TEST(SaveTemp, OnlyTheTargetsOwnTemporariesAreTaken) {
  struct Case {
    const char* why;
    std::string entry;
    std::string target;
    bool taken;
  };
  // A name is taken only if it is a dot, the target, ".tidybas-" and six ASCII letters or digits,
  // with nothing before or after. The refused entries each break one part of that, so a looser
  // test, such as one that merely looks for the target somewhere in the name, fails here.
  const Case cases[] = {
      {"a temporary of this target", ".prog.bas.tidybas-a1B2c3", "prog.bas", true},
      {"random part of digits", ".prog.bas.tidybas-000000", "prog.bas", true},
      {"a name outside ASCII", ".caf\xC3\xA9.bas.tidybas-Zz09Aa", "caf\xC3\xA9.bas", true},
      {"a target that is hidden itself", "..prog.bas.tidybas-abcdef", ".prog.bas", true},
      {"the target itself", "prog.bas", "prog.bas", false},
      {"another target's temporary", ".other.bas.tidybas-a1B2c3", "prog.bas", false},
      {"a target whose name ends as this one", ".myprog.bas.tidybas-a1B2c3", "prog.bas", false},
      {"a target whose name begins as this one", ".prog.bas.bak.tidybas-a1B2c3", "prog.bas", false},
      {"the other letter case", ".PROG.BAS.tidybas-a1B2c3", "prog.bas", false},
      {"a random part one shorter", ".prog.bas.tidybas-a1B2c", "prog.bas", false},
      {"a random part one longer", ".prog.bas.tidybas-a1B2c3d", "prog.bas", false},
      {"a character mkstemp never draws", ".prog.bas.tidybas-a1B2c-", "prog.bas", false},
      {"a dot in the random part", ".prog.bas.tidybas-a1B.c3", "prog.bas", false},
      {"a byte outside ASCII in the random part", ".prog.bas.tidybas-a1B2c\xE9", "prog.bas", false},
      {"no leading dot", "prog.bas.tidybas-a1B2c3", "prog.bas", false},
      {"another tag", ".prog.bas.tidybaz-a1B2c3", "prog.bas", false},
      {"the old name, which names no target", ".tidybas-a1B2c3", "prog.bas", false},
      {"no target's name at all", "..tidybas-a1B2c3", "", false},
      {"a backup beside the temporaries", ".prog.bas.tidybas-a1B2c3~", "prog.bas", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(savetemp::IsTempOf(c.entry, c.target), c.taken)
        << c.why << ": " << c.entry << " for " << c.target;
}

TEST(SaveTemp, ALongNameIsCutAtACharacterAndStillKnown) {
  const std::string ascii(300, 'a');
  // Two-byte characters, so that a cut at the limit would halve one.
  std::string wide;
  while (wide.size() < 300) wide += "\xC3\xA9";
  // The dot, ".tidybas-" and the random part take 1 + 9 + 6 = 16 bytes, which leaves 239 of 255
  // for the target. The ASCII name fills them all. The two-byte characters fit only up to 238, so
  // that name ends at 254.
  for (const std::string& target : {ascii, wide}) {
    const std::string temp = TempOf(target);
    EXPECT_LE(temp.size(), 255u);
    EXPECT_GE(temp.size(), 254u) << "cut only as far as it must";
    // Drops the leading dot and the last 15 bytes, which leaves what was kept of the target.
    const std::string kept = temp.substr(1, temp.size() - 1 - 15);
    EXPECT_EQ(target.compare(0, kept.size(), kept), 0) << "the name's beginning";
    // 0xC3 is the first byte of the pair, so a name ending in it was cut in the middle of a
    // character.
    EXPECT_NE(static_cast<unsigned char>(kept.back()), 0xC3u) << "half a character";
    EXPECT_TRUE(savetemp::IsTempOf(temp, target));
    // Cutting the target must not loosen the match: one character more is still refused.
    EXPECT_FALSE(savetemp::IsTempOf(temp + "a", target));
  }
  EXPECT_EQ(TempOf(std::string(239, 'a')).size(), 255u) << "a name that just fits is whole";
}

}  // namespace
