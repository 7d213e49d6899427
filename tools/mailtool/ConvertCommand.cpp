/*
 * Converts Japanese text from stdin to stdout between the three codes that ParseCode accepts, with
 * Shift_JIS as the middle form. RunConvert reads the options, then feeds fixed-size blocks through
 * a Pipeline, which chains a converter into Shift_JIS and one out of it, leaving out a step whose
 * side is already Shift_JIS. The converters live as long as the Pipeline, so blocks must go in
 * input order and the last one must be marked final. Usage errors exit with 2, read, conversion
 * and write failures with 1.
 */
#include "MailToolCommands.h"

#include "plugins/messages/mailtransport/JapaneseStreamConverter.h"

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

// The named code is taken as given: no detection. Each step is a stream converter.
bool ToShiftJisDirection(Code from, JapaneseStreamConverter::Direction* direction)
{
    // Shift_JIS gives false, which means that no step is needed on this side; direction is then
    // left unset.
    if (from == Code::Jis) {
        *direction = JapaneseStreamConverter::kJisToShiftJis;
        return true;
    }
    if (from == Code::Euc) {
        *direction = JapaneseStreamConverter::kEucToShiftJis;
        return true;
    }
    return false;
}

bool FromShiftJisDirection(Code to, JapaneseStreamConverter::Direction* direction)
{
    if (to == Code::Jis) {
        *direction = JapaneseStreamConverter::kShiftJisToJis;
        return true;
    }
    if (to == Code::Euc) {
        *direction = JapaneseStreamConverter::kShiftJisToEuc;
        return true;
    }
    return false;
}

// Up to two converters, one after the other, fed a block at a time: memory stays a few
// blocks whatever the size of the text.
class Pipeline {
public:
    // Jis to Euc gets both converters, ShiftJis to Euc just the second, and ShiftJis to ShiftJis
    // neither, so its bytes pass unchanged. Jis to Jis still goes through both.
    Pipeline(Code from, Code to)
    {
        JapaneseStreamConverter::Direction direction;
        if (ToShiftJisDirection(from, &direction)) first_ = new JapaneseStreamConverter(direction);
        if (FromShiftJisDirection(to, &direction)) second_ = new JapaneseStreamConverter(direction);
    }
    ~Pipeline()
    {
        delete first_;
        delete second_;
    }
    // A copy would delete the same converters twice.
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    // The converted bytes of the block are appended to out.
    bool Convert(const unsigned char* data, uint32_t length, bool final, ByteBuffer& out)
    {
        if (!first_) return Second(data, length, final, out);
        // Without this the previous block's bytes would go through the second step again.
        middle_.Empty();
        // Finish comes after the last Put, and what it adds to middle_ still reaches the second
        // step before that one is finished.
        bool converted = final ? first_->Put(data, length, middle_) && first_->Finish(middle_)
                               : first_->Put(data, length, middle_);
        return converted && Second(middle_.GetData(), middle_.GetLength(), final, out);
    }

private:
    bool Second(const unsigned char* data, uint32_t length, bool final, ByteBuffer& out)
    {
        if (!second_) return out.Append(data, length);
        return final ? second_->Put(data, length, out) && second_->Finish(out)
                     : second_->Put(data, length, out);
    }

    JapaneseStreamConverter* first_ = nullptr;
    JapaneseStreamConverter* second_ = nullptr;
    ByteBuffer middle_;
};

// A block may convert to nothing, which counts as written.
bool Write(const ByteBuffer& bytes)
{
    return bytes.IsEmpty() ||
           std::fwrite(bytes.GetData(), 1, bytes.GetLength(), stdout) == bytes.GetLength();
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
    // An unknown option or a repeated one leaves a code Unknown, so it ends here too.
    if (from == Code::Unknown || to == Code::Unknown || argc != 4) {
        std::fprintf(stderr, "convert: --from and --to take sjis, jis or euc\n");
        return 2;
    }
    static unsigned char block[1 << 16];
    Pipeline pipeline(from, to);
    ByteBuffer output;
    for (;;) {
        size_t got = std::fread(block, 1, sizeof block, stdin);
        // fread returns a short count just at the end or on an error. Input of exactly 65536 bytes
        // takes a second read that gets 0, and that empty block is the final one.
        bool final = got < sizeof block;
        if (final && std::ferror(stdin)) {
            std::fprintf(stderr, "convert: cannot read the input\n");
            return 1;
        }
        output.Empty();
        if (!pipeline.Convert(block, static_cast<uint32_t>(got), final, output)) {
            std::fprintf(stderr, "convert: out of memory\n");
            return 1;
        }
        if (!Write(output)) {
            std::fprintf(stderr, "convert: cannot write the output\n");
            return 1;
        }
        if (final) break;
    }
    // stdout is buffered, so a failed write may not show until the flush.
    return std::fflush(stdout) == 0 ? 0 : 1;
}
