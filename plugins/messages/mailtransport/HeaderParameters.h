#pragma once

#include <cstdint>

#include "plugins/messages/mailtransport/ByteBuffer.h"

// Parameters of a structured header value such as "multipart/mixed; boundary=XyZ". A value
// is a token or a quoted string (with its backslash escapes undone); a parameter may also be
// written in the extended form name*=charset'language'%XX... and split into the sections
// name*0, name*1* and so on, which are joined and percent-decoded. Folding inside the value
// is undone. Names compare with ASCII case ignored.
class HeaderParameters {
public:
    // Reads the header value [start, end) of text: the bytes after the field's colon.
    HeaderParameters(const unsigned char* text, int32_t start, int32_t end)
        : text_(text), start_(start), end_(end)
    {
    }

    // The parameter's value into value, and the charset of its extended form into charset
    // (left empty for the plain form). The extended form wins over the plain one. False
    // when the value has no such parameter.
    bool Find(const char* name, ByteBuffer* value, ByteBuffer* charset = nullptr) const;

private:
    struct Parameter {
        int32_t nameStart;
        int32_t nameEnd;
        ByteBuffer value;
    };
    // Steps to the next parameter from pos; false at the end of the value.
    bool Next(int32_t* pos, Parameter* parameter) const;
    bool FindPlain(const char* name, ByteBuffer* value) const;
    bool FindExtended(const char* name, ByteBuffer* value, ByteBuffer* charset) const;
    // One piece of a parameter in the extended form: name* (index -1), name*index or
    // name*index*; extended tells whether its value is percent-encoded.
    struct Section {
        int index = 0;
        bool extended = false;
        const ByteBuffer* value = nullptr;
    };
    // False when the parameter is no piece of the parameter name.
    bool SectionOf(const Parameter& parameter, const char* name, Section* section) const;

    const unsigned char* text_;
    int32_t start_;
    int32_t end_;
};
