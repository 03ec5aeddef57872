// The entry point: the arguments as UTF-8, whatever the platform.
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "platform.h"

#ifdef _WIN32
#include "engine/files/text_encoding.h"

// Unicode arguments: the console build starts here (-municode).
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(engine::Utf8FromWide(argv[i]));
#else
int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
#endif
    cli::PrepareStandardStreams();
    // Print flushes after each file's lines; the buffer makes them one write.
    static char outputBuffer[64 * 1024];
    if (!cli::IsTerminal(cli::Stream::Out)) {
        std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    }
    const int status = cli::RunCli(arguments);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("quandrel-cli: write error\n", stderr);
        return cli::kExitFailure;
    }
    return status;
}
