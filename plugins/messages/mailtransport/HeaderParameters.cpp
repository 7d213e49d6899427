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
            ByteBuffer skipped;
            p = MailText::ReadQuoted(text_, p, end_, &skipped);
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
    parameter->value.Empty();
    if (p >= end_ || text_[p] != '=') {
        parameter->nameEnd = parameter->nameStart;  // no value: matches no name
        *pos = p;
        return true;
    }
    ++p;
    while (p < end_ && IsSpace(text_[p])) ++p;
    if (p < end_ && text_[p] == '"') {
        p = MailText::ReadQuoted(text_, p, end_, &parameter->value);
        // A value whose quote is never closed is not read, nor anything behind it.
        if (p < 0) {
            parameter->nameEnd = parameter->nameStart;
            parameter->value.Empty();
            p = end_;
        }
    } else {
        int32_t valueStart = p;
        while (p < end_ && text_[p] != ';' && !IsSpace(text_[p])) ++p;
        parameter->value.Append(text_ + valueStart, uint32_t(p - valueStart));
    }
    *pos = p;
    return true;
}

bool HeaderParameters::Find(const char* name, ByteBuffer* value, ByteBuffer* charset) const
{
    if (!text_ || !name || !value) return false;
    value->Empty();
    ByteBuffer scratchCharset;
    ByteBuffer* charsetOut = charset ? charset : &scratchCharset;
    charsetOut->Empty();
    if (FindExtended(name, value, charsetOut)) return true;
    value->Empty();
    charsetOut->Empty();
    return FindPlain(name, value);
}

bool HeaderParameters::FindPlain(const char* name, ByteBuffer* value) const
{
    Parameter parameter;
    for (int32_t pos = start_; Next(&pos, &parameter);) {
        if (NameEquals(text_, parameter.nameStart, parameter.nameEnd, name)) {
            *value = parameter.value;
            return true;
        }
    }
    return false;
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
    section->value = &parameter.value;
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

bool HeaderParameters::FindExtended(const char* name, ByteBuffer* value, ByteBuffer* charset) const
{
    if (std::strlen(name) > 60) return false;
    // One pass over the parameters keeps the first of each section; a section numbered past
    // the count of parameters can never be reached without a gap.
    std::vector<Parameter> parameters;
    Parameter parameter;
    for (int32_t pos = start_; Next(&pos, &parameter);) parameters.push_back(parameter);
    std::vector<Section> sections(parameters.size());
    std::vector<bool> seen(parameters.size(), false);
    bool single = false;
    Section whole;
    for (const Parameter& each : parameters) {
        Section section;
        if (!SectionOf(each, name, &section)) continue;
        if (section.index < 0) {
            if (!single) whole = section;
            single = true;
        } else if (size_t(section.index) < sections.size() && !seen[size_t(section.index)]) {
            sections[size_t(section.index)] = section;
            seen[size_t(section.index)] = true;
        }
    }
    if (!single && (seen.empty() || !seen[0])) return false;
    const Section& first = single ? whole : sections[0];
    if (first.extended) {
        // The first section begins with charset'language'.
        const ByteBuffer& text = *first.value;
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
        *value = *first.value;
    }
    if (single) return true;
    // Sections follow in number order; a gap ends the value.
    for (size_t index = 1; index < sections.size() && seen[index]; ++index) {
        if (sections[index].extended)
            PercentDecode(*sections[index].value, value);
        else
            value->Append(*sections[index].value);
    }
    return true;
}
