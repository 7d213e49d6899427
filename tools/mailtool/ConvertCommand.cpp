#include "MailToolCommands.h"

#include "plugins/messages/mailtransport/JapaneseTextConverter.h"

#include <cstdio>
#include <cstring>

namespace {

enum class Code { Unknown, ShiftJis, Jis, Euc };

Code ParseCode(const char* name)
{
    if (std::strcmp(name, "sjis") == 0) {
        return Code::ShiftJis;
    }
    if (std::strcmp(name, "jis") == 0) {
        return Code::Jis;
    }
    if (std::strcmp(name, "euc") == 0) {
        return Code::Euc;
    }
    return Code::Unknown;
}

bool ReadAll(FILE* file, ByteBuffer& out)
{
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        if (!out.Append(chunk, static_cast<uint32_t>(got))) {
            return false;
        }
    }
    return std::ferror(file) == 0;
}

// The named code is taken as given: no detection.
void ToShiftJis(Code from, const ByteBuffer& in, ByteBuffer& out)
{
    if (from == Code::Jis) {
        ByteBuffer normalised;
        JapaneseTextConverter::NormaliseJisEscapes(in, 0, in.GetLength(), normalised);
        JapaneseTextConverter::JisToShiftJis(normalised, 0, normalised.GetLength(), out);
    } else if (from == Code::Euc) {
        JapaneseTextConverter::EucToShiftJis(in, 0, in.GetLength(), out);
    } else {
        out = in;
    }
}

void FromShiftJis(Code to, const ByteBuffer& in, ByteBuffer& out)
{
    if (to == Code::Jis) {
        JapaneseTextConverter::ShiftJisToJis(in, 0, in.GetLength(), out);
    } else if (to == Code::Euc) {
        JapaneseTextConverter::ShiftJisToEuc(in, 0, in.GetLength(), out);
    } else {
        out = in;
    }
}

}  // namespace

int RunConvert(int argc, char** argv)
{
    Code from = Code::Unknown;
    Code to = Code::Unknown;
    for (int i = 0; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--from") == 0) {
            from = ParseCode(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--to") == 0) {
            to = ParseCode(argv[i + 1]);
        }
    }
    if (from == Code::Unknown || to == Code::Unknown || argc != 4) {
        std::fprintf(stderr, "convert: --from and --to take sjis, jis or euc\n");
        return 2;
    }
    ByteBuffer input;
    if (!ReadAll(stdin, input)) {
        std::fprintf(stderr, "convert: cannot read the input\n");
        return 1;
    }
    ByteBuffer shiftJis;
    ToShiftJis(from, input, shiftJis);
    ByteBuffer output;
    FromShiftJis(to, shiftJis, output);
    if (output.GetLength() != 0 && std::fwrite(output.GetData(), 1, output.GetLength(), stdout) != output.GetLength()) {
        std::fprintf(stderr, "convert: cannot write the output\n");
        return 1;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
