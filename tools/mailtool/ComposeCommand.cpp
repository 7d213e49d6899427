/*
 * Builds a mail from a description file and writes it whole or in numbered pieces. RunCompose
 * parses the options, lets Composer read the description line by line into a MailMessage, composes
 * it and only then takes its text for writing. Each value is unescaped first and then, with
 * --utf8, converted; file paths skip the conversion. Failures travel up as false, and RunCompose
 * turns them into the exit code.
 */
#include "MailToolCommands.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plugins/messages/mailtransport/JapaneseCodeConverter.h"
#include "plugins/messages/mailtransport/MailMessage.h"

// The description is a text of "Key: value" lines:
//   From: Name <address>      To:, Cc:, Bcc: the same, each as often as needed
//   Subject: text             \r, \n, \t and \\ in values stand for those bytes
//   Body: file                Attach: file (the attachment takes the file's base name)
// Files are read relative to the description's folder. With --utf8 the description and
// the body are UTF-8 and their texts (names, subject, body, attachment names) are converted
// to Shift_JIS, while the paths stay the file system's own; otherwise they are Shift_JIS.
namespace {

// Appends to out rather than replacing it, so callers pass an empty string. After a read error,
// out keeps what had arrived.
bool ReadFile(const std::string& path, std::string* out)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) out->append(chunk, got);
    bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

bool WriteFile(const std::string& path, const ByteBuffer& data)
{
    FILE* file = path.empty() ? stdout : std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = data.IsEmpty() ||
              std::fwrite(data.GetData(), 1, data.GetLength(), file) == data.GetLength();
    // The close or flush stands before "&& ok" so that it runs even after a failed write; buffered
    // data may also fail only at this point. Standard output is flushed but left open.
    ok = (file == stdout ? std::fflush(file) : std::fclose(file)) == 0 && ok;
    return ok;
}

bool Utf8ToShiftJis(const std::string& in, std::string* out)
{
    iconv_t convert = iconv_open("CP932", "UTF-8");
    if (convert == reinterpret_cast<iconv_t>(-1)) return false;
    std::string source = in;
    char* from = &source[0];
    size_t left = source.size();
    bool ok = true;
    // Converts in chunks: E2BIG only means that the chunk is full, and the next round goes on from
    // where iconv stopped. Other errors end the loop, with the text converted so far already in
    // out.
    while (left > 0 && ok) {
        char chunk[4096];
        char* to = chunk;
        size_t room = sizeof chunk;
        size_t result = iconv(convert, &from, &left, &to, &room);
        out->append(chunk, sizeof chunk - room);
        ok = result != static_cast<size_t>(-1) || errno == E2BIG;
    }
    iconv_close(convert);
    return ok;
}

// \r, \n, \t and \\ of a value; in Shift_JIS, pairs are stepped over (a trail byte may be
// '\'); UTF-8 has no such byte.
std::string Unescaped(const std::string& value, bool utf8)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(value.data()) + i;
        // The test for a following byte comes first, since a pair is judged from two bytes.
        // Without this step, a trail byte equal to '\' would be taken for an escape and the
        // character destroyed.
        if (!utf8 && i + 1 < value.size() && JapaneseCodeConverter::IsShiftJisPair(bytes)) {
            out.append(value, i, 2);
            ++i;
        } else if (value[i] == '\\' && i + 1 < value.size()) {
            char next = value[++i];
            // An unknown escape yields the character itself, so "\\" gives one backslash and "\x"
            // gives "x". A lone backslash at the end of the value is kept.
            out += next == 'r' ? '\r' : next == 'n' ? '\n' : next == 't' ? '\t' : next;
        } else {
            out += value[i];
        }
    }
    return out;
}

ByteBuffer Buffer(const std::string& text)
{
    return ByteBuffer(text.data(), static_cast<uint32_t>(text.size()));
}

// "Name <address>" or a bare address.
void SplitAddress(const std::string& value, ByteBuffer* address, ByteBuffer* name)
{
    // Searching from the end lets the name itself contain '<'. The byte search also works in
    // Shift_JIS, whose trail bytes start at 0x40, above both brackets.
    size_t open = value.rfind('<');
    size_t close = value.rfind('>');
    if (open == std::string::npos || close == std::string::npos || close < open) {
        *address = Buffer(value);
        *name = ByteBuffer();
        return;
    }
    *address = Buffer(value.substr(open + 1, close - open - 1));
    size_t end = open;
    while (end > 0 && value[end - 1] == ' ') --end;
    *name = Buffer(value.substr(0, end));
}

// Lines ended by LF alone become CR LF, the mail library's line end.
std::string CrLfLines(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

// The pointers refer to the argv strings and are not owned. A pieceSize of 0 means one unsplit
// mail, and a null output means standard output.
struct Options {
    bool utf8 = false;
    uint32_t pieceSize = 0;
    const char* description = nullptr;
    const char* output = nullptr;
};

bool ParseOptions(int argc, char** argv, Options* options)
{
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--utf8") == 0) {
            options->utf8 = true;
        } else if (std::strcmp(argv[i], "--split") == 0 && i + 1 < argc) {
            long size = std::strtol(argv[++i], nullptr, 10);
            if (size < 1024 || size > MailMessage::kPieceSize) return false;
            options->pieceSize = static_cast<uint32_t>(size);
        } else if (!options->description) {
            options->description = argv[i];
        } else if (!options->output) {
            options->output = argv[i];
        } else {
            return false;
        }
    }
    // Pieces are written to files numbered after the output name, so splitting cannot go to
    // standard output.
    return options->description && (options->pieceSize == 0 || options->output);
}

// Fills a MailMessage from the description. It keeps a reference to the options, which therefore
// have to outlive it.
class Composer {
public:
    explicit Composer(const Options& options) : options_(options)
    {
        std::string path = options.description;
        size_t slash = path.rfind('/');
        // The slash stays on, so a relative path can be appended directly; a description without a
        // folder gives an empty prefix.
        folder_ = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    }

    // False with a message on stderr when the description cannot be read.
    bool Read(MailMessage* message)
    {
        std::string text;
        if (!ReadFile(options_.description, &text)) {
            std::fprintf(stderr, "mailtool compose: cannot read %s\n", options_.description);
            return false;
        }
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            // Steps past the line feed; after a last line without one, start lies beyond the text
            // and the loop ends.
            start = end + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            size_t colon = line.find(':');
            // Blank lines, lines starting with '#' and lines without a colon are skipped silently,
            // whereas an unknown key stops the run in Apply.
            if (line.empty() || line[0] == '#' || colon == std::string::npos) continue;
            std::string value = line.substr(colon + 1);
            // If the value is empty or all blanks, the search returns npos and erase removes
            // everything.
            value.erase(0, value.find_first_not_of(' '));
            if (!Apply(line.substr(0, colon), Unescaped(value, options_.utf8), message))
                return false;
        }
        return true;
    }

private:
    // in and out may be the same string, as ApplyFile does, so the result is built in a separate
    // string and out stays unchanged on failure.
    bool Local(const std::string& in, std::string* out)
    {
        if (!options_.utf8) {
            *out = in;
            return true;
        }
        std::string converted;
        if (!Utf8ToShiftJis(in, &converted)) return false;
        *out = converted;
        return true;
    }

    bool Apply(const std::string& key, const std::string& given, MailMessage* message)
    {
        // File lines branch off before the conversion because their paths have to keep the bytes
        // the file system knows.
        if (key == "Body" || key == "Attach") return ApplyFile(key, given, message);
        std::string value;
        if (!Local(given, &value)) {
            std::fprintf(stderr, "mailtool compose: %s is not UTF-8\n", key.c_str());
            return false;
        }
        static const char* const kLists[3] = {"To", "Cc", "Bcc"};
        ByteBuffer address;
        ByteBuffer name;
        if (key == "From") {
            SplitAddress(value, &address, &name);
            message->SetFromAddress(address);
            message->SetFromName(name);
            return true;
        }
        // The position in kLists is also the list number given to AddAddress, so the order of the
        // names matters.
        for (int list = 0; list < 3; ++list) {
            if (key == kLists[list]) {
                SplitAddress(value, &address, &name);
                return message->AddAddress(list, address, name);
            }
        }
        if (key == "Subject") {
            message->SetSubject(Buffer(value));
            return true;
        }
        std::fprintf(stderr, "mailtool compose: unknown line %s\n", key.c_str());
        return false;
    }

    bool ApplyFile(const std::string& key, const std::string& value, MailMessage* message)
    {
        // The path is the file system's own; only the name that goes into the mail is
        // converted.
        std::string path = value[0] == '/' ? value : folder_ + value;
        std::string data;
        if (!ReadFile(path, &data)) {
            std::fprintf(stderr, "mailtool compose: cannot read %s\n", path.c_str());
            return false;
        }
        if (key == "Body") {
            if (!Local(data, &data)) return false;
            // Line ends are adjusted after the conversion; attachments, in contrast, go in byte
            // for byte.
            message->SetBody(Buffer(CrLfLines(data)));
            return true;
        }
        size_t slash = value.rfind('/');
        std::string name = slash == std::string::npos ? value : value.substr(slash + 1);
        if (!Local(name, &name)) return false;
        return message->AddAttachment(Buffer(name), Buffer(data));
    }

    const Options& options_;
    std::string folder_;
};

bool WriteParts(const MailMessage& message, const Options& options)
{
    PtrArray parts;
    message.SplitMessage(message.GetText(), &parts, options.pieceSize);
    bool ok = parts.GetSize() > 0;
    for (int i = 0; i < parts.GetSize(); ++i) {
        const ByteBuffer* part = static_cast<const ByteBuffer*>(parts.GetAt(i));
        std::string path = std::string(options.output) + "." + std::to_string(i + 1);
        // WriteFile stands before "&& ok", so one failed piece does not keep the later ones from
        // being written, yet the result is still false.
        ok = part && WriteFile(path, *part) && ok;
    }
    // The pieces belong to this function once SplitMessage has filled the array, and they are
    // deleted whether or not writing worked.
    for (int i = 0; i < parts.GetSize(); ++i) delete static_cast<ByteBuffer*>(parts.GetAt(i));
    return ok;
}

}  // namespace

// Returns 2 for wrong arguments, 1 when reading, composing or writing fails, and 0 on success.
int RunCompose(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        std::fprintf(stderr,
                     "mailtool compose: see usage; --split takes 1024 to %u bytes and an output\n",
                     static_cast<unsigned>(MailMessage::kPieceSize));
        return 2;
    }
    MailMessage message;
    Composer composer(options);
    if (!composer.Read(&message)) return 1;
    if (!message.Compose()) {
        std::fprintf(stderr, "mailtool compose: the mail could not be composed\n");
        return 1;
    }
    bool written = options.pieceSize == 0
                       ? WriteFile(options.output ? options.output : "", message.GetText())
                       : WriteParts(message, options);
    if (!written) {
        std::fprintf(stderr, "mailtool compose: cannot write the mail\n");
        return 1;
    }
    return 0;
}
