/*
 * Checks what LoadSettings puts into the modSettings globals: the keyword list with its order and
 * spelling, then the colours, switches and sizes. Each test calls LoadSettings itself, so neither
 * needs the other to have run first.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

TEST(Settings, KeywordListInItsOrder) {
  modSettings::LoadSettings();
  const auto& k = modSettings::Keywords;
  ASSERT_EQ(k.size(), 60u);
  EXPECT_EQ(k.front(), "as");
  EXPECT_EQ(k[14], "dim");
  EXPECT_EQ(k.back(), "const");
  EXPECT_EQ(std::set<std::string>(k.begin(), k.end()).size(), 60u) << "no keyword repeated";
  for (const char* pair :
       {"mid", "mid$", "ucase", "ucase$", "lcase", "lcase$", "string", "string$"})
    EXPECT_NE(std::find(k.begin(), k.end(), pair), k.end()) << pair;
  for (const auto& w : k) EXPECT_TRUE(std::none_of(w.begin(), w.end(), ::isupper)) << w;
}

TEST(Settings, ColoursAndSwitches) {
  modSettings::LoadSettings();
  // A colour holds red in the low byte, then green, then blue: this one is 180, 240, 255, and
  // 0x00FFFF below is yellow, not cyan.
  EXPECT_EQ(modSettings::clrSelection, 180u + 256u * 240 + 65536u * 255);
  EXPECT_EQ(modSettings::clrString, RGB(192, 64, 32));
  EXPECT_EQ(modSettings::clrFound, 0x00FFFFu);
  EXPECT_EQ(modSettings::clrKeyword, 0x800000u);
  EXPECT_EQ(modSettings::StripeLines, -1);
  EXPECT_EQ(modSettings::ShowIndentGuides, -1);
  EXPECT_EQ(modSettings::ColorCurLine, -1);
  EXPECT_EQ(modSettings::BlinkInterval, 500);
  EXPECT_EQ(modSettings::TabSize, 4);
  EXPECT_EQ(modSettings::IndentText, "    ");
}

}  // namespace
