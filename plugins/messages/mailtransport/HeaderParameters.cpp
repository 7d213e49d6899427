#include "plugins/messages/mailtransport/HeaderParameters.h"

#include <cstdio>
#include <cstring>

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

bool HeaderParameters::FindSection(const char* name, int index, ByteBuffer* value,
                                   bool* extended) const
{
    char plain[80];
    char marked[80];
    if (index < 0) {
        std::snprintf(plain, sizeof plain, "%s*", name);
        marked[0] = '\0';
    } else {
        std::snprintf(plain, sizeof plain, "%s*%d", name, index);
        std::snprintf(marked, sizeof marked, "%s*%d*", name, index);
    }
    Parameter parameter;
    for (int32_t pos = start_; Next(&pos, &parameter);) {
        bool isPlain = NameEquals(text_, parameter.nameStart, parameter.nameEnd, plain);
        bool isMarked =
            marked[0] && NameEquals(text_, parameter.nameStart, parameter.nameEnd, marked);
        if (isPlain || isMarked) {
            *value = parameter.value;
            *extended = index < 0 || isMarked;
            return true;
        }
    }
    return false;
}

bool HeaderParameters::FindExtended(const char* name, ByteBuffer* value, ByteBuffer* charset) const
{
    if (std::strlen(name) > 60) return false;
    ByteBuffer section;
    bool extended = false;
    bool single = FindSection(name, -1, &section, &extended);
    if (!single && !FindSection(name, 0, &section, &extended)) return false;
    if (extended) {
        // The first section begins with charset'language'.
        uint32_t firstQuote = section.Find(static_cast<unsigned char>('\''));
        uint32_t secondQuote = firstQuote == ByteBuffer::kNotFound
                                   ? ByteBuffer::kNotFound
                                   : section.Find(static_cast<unsigned char>('\''), firstQuote + 1);
        uint32_t textStart = 0;
        if (secondQuote != ByteBuffer::kNotFound) {
            charset->Append(section.GetData(), firstQuote);
            textStart = secondQuote + 1;
        }
        PercentDecode(ByteBuffer(section.GetData() + textStart, section.GetLength() - textStart),
                      value);
    } else {
        *value = section;
    }
    if (single) return true;
    // Sections follow in number order; a gap ends the value.
    for (int index = 1; FindSection(name, index, &section, &extended); ++index) {
        if (extended)
            PercentDecode(section, value);
        else
            value->Append(section);
    }
    return true;
}
