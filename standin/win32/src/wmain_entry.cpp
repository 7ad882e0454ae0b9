// The entry point of programs whose main function is wmain (built with -municode on Windows):
// the host's UTF-8 arguments become WCHAR text and wmain runs with them.
#include <string>
#include <vector>

#include "utf16.h"

extern "C" int wmain(int argc, wchar_t** argv);

int main(int argc, char** argv) {
    std::vector<std::wstring> arguments;
    arguments.reserve(static_cast<size_t>(argc));
    for (int i = 0; i < argc; ++i) {
        arguments.push_back(kestro::win32::toUtf16Units(argv[i]));
    }
    std::vector<wchar_t*> pointers;
    for (std::wstring& argument : arguments) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    return wmain(argc, pointers.data());
}
