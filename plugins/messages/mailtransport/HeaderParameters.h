#pragma once

#include <cstdint>
#include <vector>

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
    // A parameter as positions into the text: its value is read only when it is asked for,
    // so that a field of many parameters is passed over without a copy of each.
    struct Parameter {
        int32_t nameStart = 0;
        int32_t nameEnd = 0;
        int32_t valueStart = 0;  // a quoted value from its opening quote on
        int32_t valueEnd = 0;
        bool quoted = false;
    };
    // Steps to the next parameter from pos; false at the end of the value.
    bool Next(int32_t* pos, Parameter* parameter) const;
    // Appends the parameter's value, a quoted one with its escapes undone.
    void AppendValue(const Parameter& parameter, ByteBuffer* value) const;
    // One piece of a parameter in the extended form: name* (index -1), name*index or
    // name*index*; extended tells whether its value is percent-encoded.
    struct Section {
        int index = 0;
        bool extended = false;
        Parameter parameter;
    };
    // False when the parameter is no piece of the parameter name.
    bool SectionOf(const Parameter& parameter, const char* name, Section* section) const;
    // The value of the extended form from its pieces: whole, the name* piece, else sections
    // (unordered), joined in number order up to the first gap. False without a piece 0.
    bool JoinSections(const Section* whole, const std::vector<Section>& sections, ByteBuffer* value,
                      ByteBuffer* charset) const;
    void AppendSection(const Section& section, ByteBuffer* value) const;

    const unsigned char* text_;
    int32_t start_;
    int32_t end_;
};
