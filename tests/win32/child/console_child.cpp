// A console program the Windows run tests start in place of an interpreter:
// it prints as yabasic does, so its name is yabasic.exe. With a file whose
// first line is "loop" it prints without end; otherwise it greets, asks a
// name on its input, names line 2 of its file in an error, and exits with 3.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::ifstream file(argv[1]);
  std::string first;
  std::getline(file, first);
  if (first.rfind("loop", 0) == 0)
    for (long i = 0;; ++i) std::cout << "line " << i << "\n";
  std::cout << "hello from " << first << "\n";
  std::cout << "name? " << std::flush;
  std::string name;
  std::getline(std::cin, name);
  std::cout << "hi " << name << "\n";
  std::cout << "---Error in " << argv[1] << ", line 2:\n" << std::flush;
  return 3;
}
