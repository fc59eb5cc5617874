#pragma once
// Real BASIC source to measure with: the example programs below $BASIC_SOURCES
// (bench/run fetches them), and a large document repeated from them.
#include <string>
#include <vector>

// Every line of every example program, in a fixed order; empty when
// BASIC_SOURCES is not set.
std::vector<std::string> SourceLines();
// The examples repeated up to `count` lines (the large document is 1,000,000).
std::vector<std::string> RepeatedLines(size_t count);
// Lines joined with CR LF, as the clipboard carries them.
std::string JoinCrLf(const std::vector<std::string>& lines);
