#include "plugins/messages/mailtransport/HeaderParameters.h"

#include <cstring>
#include <vector>

#include "plugins/messages/mailtransport/MailText.h"

namespace {

bool IsSpace(unsigned char byte)
{
    return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
}

int HexValue(unsigned char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Percent escapes of an extended value decoded; other bytes are kept.
void PercentDecode(const ByteBuffer& in, ByteBuffer* out)
{
    const unsigned char* data = in.GetData();
    uint32_t length = in.GetLength();
    for (uint32_t i = 0; i < length; ++i) {
        int high = i + 2 < length ? HexValue(data[i + 1]) : -1;
        int low = i + 2 < length ? HexValue(data[i + 2]) : -1;
        if (data[i] == '%' && high >= 0 && low >= 0) {
            out->Append(static_cast<unsigned char>(high * 16 + low));
            i += 2;
        } else {
            out->Append(data[i]);
        }
    }
}

bool NameEquals(const unsigned char* text, int32_t start, int32_t end, const char* name)
{
    int32_t length = int32_t(std::strlen(name));
    if (end - start != length) return false;
    for (int32_t i = 0; i < length; ++i) {
        if (!MailText::EqualNoCase(text[start + i], static_cast<unsigned char>(name[i])))
            return false;
    }
    return true;
}

}  // namespace

bool HeaderParameters::Next(int32_t* pos, Parameter* parameter) const
{
    int32_t p = *pos;
    // Behind the next ';' outside quotes: the type itself, or the rest of a parameter
    // that could not be read, is passed over.
    while (p < end_ && text_[p] != ';') {
        if (text_[p] == '"') {
            p = MailText::ReadQuoted(text_, p, end_, nullptr);
            if (p < 0) return false;
        } else {
            ++p;
        }
    }
    if (p >= end_) return false;
    ++p;
    while (p < end_ && IsSpace(text_[p])) ++p;
    parameter->nameStart = p;
    while (p < end_ && text_[p] != '=' && text_[p] != ';' && !IsSpace(text_[p])) ++p;
    parameter->nameEnd = p;
    while (p < end_ && IsSpace(text_[p])) ++p;
    parameter->quoted = false;
    if (p >= end_ || text_[p] != '=') {
        parameter->nameEnd = parameter->nameStart;  // no value: matches no name
        parameter->valueStart = parameter->valueEnd = p;
        *pos = p;
        return true;
    }
    ++p;
    while (p < end_ && IsSpace(text_[p])) ++p;
    parameter->valueStart = p;
    if (p < end_ && text_[p] == '"') {
        p = MailText::ReadQuoted(text_, p, end_, nullptr);
        parameter->quoted = p >= 0;
        // A value whose quote is never closed is not read, nor anything behind it.
        if (p < 0) {
            parameter->nameEnd = parameter->nameStart;
            parameter->valueStart = end_;
            p = end_;
        }
    } else {
        while (p < end_ && text_[p] != ';' && !IsSpace(text_[p])) ++p;
    }
    parameter->valueEnd = p;
    *pos = p;
    return true;
}

void HeaderParameters::AppendValue(const Parameter& parameter, ByteBuffer* value) const
{
    if (parameter.quoted) {
        MailText::ReadQuoted(text_, parameter.valueStart, parameter.valueEnd, value);
        return;
    }
    value->Append(text_ + parameter.valueStart,
                  uint32_t(parameter.valueEnd - parameter.valueStart));
}

// One pass over the parameters, whatever their number: the first plain one of the name, the
// first name* and the pieces name*0, name*1* ... are noted as they come. The extended form
// wins over the plain one.
bool HeaderParameters::Find(const char* name, ByteBuffer* value, ByteBuffer* charset) const
{
    if (!text_ || !name || !value) return false;
    value->Empty();
    ByteBuffer scratchCharset;
    ByteBuffer* charsetOut = charset ? charset : &scratchCharset;
    charsetOut->Empty();
    // Longer names are no names of ours; their pieces are not gathered.
    const bool extendable = std::strlen(name) <= 60;
    bool plainFound = false;
    Parameter plain;
    bool wholeFound = false;
    Section whole;
    std::vector<Section> sections;
    Parameter parameter;
    for (int32_t pos = start_; Next(&pos, &parameter);) {
        if (NameEquals(text_, parameter.nameStart, parameter.nameEnd, name)) {
            if (!plainFound) plain = parameter;
            plainFound = true;
            continue;
        }
        Section section;
        if (!extendable || !SectionOf(parameter, name, &section)) continue;
        if (section.index >= 0) {
            sections.push_back(section);
        } else if (!wholeFound) {
            whole = section;
            wholeFound = true;
        }
    }
    if (JoinSections(wholeFound ? &whole : nullptr, sections, value, charsetOut)) return true;
    value->Empty();
    charsetOut->Empty();
    if (plainFound) AppendValue(plain, value);
    return plainFound;
}

bool HeaderParameters::SectionOf(const Parameter& parameter, const char* name,
                                 Section* section) const
{
    const int32_t nameLength = int32_t(std::strlen(name));
    int32_t p = parameter.nameStart + nameLength;
    if (p >= parameter.nameEnd || text_[p] != '*' ||
        !NameEquals(text_, parameter.nameStart, p, name))
        return false;
    ++p;
    section->parameter = parameter;
    if (p == parameter.nameEnd) {  // name*: the whole value in the extended form
        section->index = -1;
        section->extended = true;
        return true;
    }
    // The number as written by "%d": no sign, no leading zero, and not too long to hold.
    int32_t digitsEnd = p;
    while (digitsEnd < parameter.nameEnd && text_[digitsEnd] >= '0' && text_[digitsEnd] <= '9')
        ++digitsEnd;
    const int32_t digits = digitsEnd - p;
    if (digits == 0 || digits > 9 || (digits > 1 && text_[p] == '0')) return false;
    section->extended = digitsEnd + 1 == parameter.nameEnd && text_[digitsEnd] == '*';
    if (digitsEnd != parameter.nameEnd && !section->extended) return false;
    section->index = 0;
    for (int32_t i = p; i < digitsEnd; ++i) section->index = section->index * 10 + (text_[i] - '0');
    return true;
}

void HeaderParameters::AppendSection(const Section& section, ByteBuffer* value) const
{
    if (!section.extended) {
        AppendValue(section.parameter, value);
        return;
    }
    ByteBuffer encoded;
    AppendValue(section.parameter, &encoded);
    PercentDecode(encoded, value);
}

bool HeaderParameters::JoinSections(const Section* whole, const std::vector<Section>& sections,
                                    ByteBuffer* value, ByteBuffer* charset) const
{
    // The first of each number is kept; a number past the count of pieces can never be
    // reached without a gap.
    std::vector<const Section*> ordered(sections.size(), nullptr);
    for (const Section& section : sections) {
        const size_t index = size_t(section.index);
        if (index < ordered.size() && ordered[index] == nullptr) ordered[index] = &section;
    }
    const Section* first = whole ? whole : (ordered.empty() ? nullptr : ordered[0]);
    if (first == nullptr) return false;
    if (first->extended) {
        // The first piece begins with charset'language'.
        ByteBuffer text;
        AppendValue(first->parameter, &text);
        uint32_t firstQuote = text.Find(static_cast<unsigned char>('\''));
        uint32_t secondQuote = firstQuote == ByteBuffer::kNotFound
                                   ? ByteBuffer::kNotFound
                                   : text.Find(static_cast<unsigned char>('\''), firstQuote + 1);
        uint32_t textStart = 0;
        if (secondQuote != ByteBuffer::kNotFound) {
            charset->Append(text.GetData(), firstQuote);
            textStart = secondQuote + 1;
        }
        PercentDecode(ByteBuffer(text.GetData() + textStart, text.GetLength() - textStart), value);
    } else {
        AppendValue(first->parameter, value);
    }
    if (whole) return true;
    for (size_t index = 1; index < ordered.size() && ordered[index]; ++index)
        AppendSection(*ordered[index], value);
    return true;
}
