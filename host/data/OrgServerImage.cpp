/*
 * Turns the server's reply with the whole organisation into four snapshot files. Parse walks the
 * bytes in their fixed order through one OrgServerReader and gives each user or section record a
 * bounded reader of its own. The OrgImage it fills is rendered to text by BuildSnapshots, and
 * WriteSnapshots drives both steps and stores the results. A failed read sticks to its reader and
 * yields zeros, so a run of reads is checked once at its end.
 */
#include "host/data/OrgServerImage.h"

#include <cstring>
#include <memory>

#include "foundation/protocol/OrgCommandBlock.h"
#include "host/data/OrgData.h"
#include "host/data/OrgFileFormat.h"
#include "host/data/OrgFileSystem.h"
#include "host/data/OrgServerReader.h"
#include "foundation/ShiftJisCut.h"

namespace {

// A record: int32 L, then L bytes; the next record starts after them.
OrgServerReader NextRecord(OrgServerReader& reader)
{
    // Sub moves the outer reader over the whole record, however much the record parser reads. With
    // L = 40 and 36 bytes used, the next record still starts after the 40.
    int32_t length = reader.I32();
    if (!reader.Ok() || length < 0) return OrgServerReader::Invalid();
    return reader.Sub(static_cast<size_t>(length));
}

// The order may be missing at the end of a record. Reading it with fewer than 4 bytes left would
// fail the whole record, so the rest is measured first. Missing or 0, it falls back to the id:
// user 17 gets order 17.
uint32_t OptionalOrder(OrgServerReader& record, int32_t id)
{
    uint32_t order = record.Remaining() >= 4 ? record.U32() : 0;
    return order == 0 ? static_cast<uint32_t>(id) : order;
}

// Reads a text and cuts it to a record field of `capacity` bytes.
std::string FieldText(OrgServerReader& record, size_t capacity)
{
    char text[1024];
    record.Text(text, capacity <= sizeof text ? capacity : sizeof text);
    return text;
}

// Takes the reader by value: it covers this record only, and its failure reaches the caller
// through the result.
bool ParseUser(OrgServerReader record, OrgImageUser& user)
{
    record.Skip(4 + 1 + 4);
    user.deleted = record.U8() != 0;
    user.id = record.I32();
    user.sectionId = record.I32();
    record.Skip(4);
    user.name = FieldText(record, sizeof UserRecord::name);
    user.level = record.U8();
    user.flag = record.U8();
    // The links must fit into the rest of the record before the loop starts, so a false count
    // cannot fill the vector with zeros from failed reads.
    int16_t linkCount = record.I16();
    if (!record.Ok() || linkCount < 0 || static_cast<size_t>(linkCount) * 4 > record.Remaining())
        return false;
    for (int16_t i = 0; i < linkCount; ++i) user.links.push_back(record.I32());
    user.displayOrder = static_cast<uint32_t>(user.id);
    // Tested only for zero, not used as a length; the record's end bounds the reads below. The
    // number must be present even when nothing follows it, as a failed read here makes the record
    // malformed.
    if (record.I32() != 0) {
        user.value = record.I32() & 0xFF;
        const size_t capacities[5] = {sizeof UserRecord::text1, sizeof UserRecord::text2,
                                      sizeof UserRecord::text3, sizeof UserRecord::text4,
                                      sizeof UserRecord::text5};
        for (int i = 0; i < 5; ++i) user.texts[i] = FieldText(record, capacities[i]);
        user.displayOrder = OptionalOrder(record, user.id);
    }
    return record.Ok();
}

// Cuts before cleaning, as CleanText works in place up to the NUL. It swaps byte for byte, so the
// text keeps its length.
void CopyCleaned(char* field, size_t capacity, const std::string& text)
{
    OrgFileFormat::CopyText(field, capacity, text.c_str(), text.size());
    OrgServerImage::CleanText(field);
}

// Returns false on a malformed record; `keep` is false for a record marked deleted.
bool ParseSection(OrgServerReader record, OrgImageSection& section, bool& keep)
{
    SectionRecord& r = section.record;
    std::memset(&r, 0, sizeof r);
    record.Skip(4);
    // Only the value 1 drops a section, whereas any non-zero byte marks a user as deleted. A
    // dropped section is still read to its end, and a malformed one fails the image.
    keep = record.U8() != 1;
    record.Skip(4);
    r.id = record.I32();
    section.parentId = record.I32();
    record.Text(r.name, sizeof r.name);
    r.displayOrder = OptionalOrder(record, r.id);
    r.rank = kUnranked;
    return record.Ok();
}

// On false the users read so far stay in the image, so the caller must not use it.
bool ParseUsers(OrgServerReader& reader, OrgImage& image)
{
    int32_t count = reader.I32();
    if (!reader.Ok() || count < 0) return false;
    // Each record needs at least its length field: a count beyond the data fails at its end.
    for (int32_t i = 0; i < count; ++i) {
        OrgImageUser user;
        if (!ParseUser(NextRecord(reader), user)) return false;
        image.users.push_back(std::move(user));
    }
    return true;
}

bool ParseSections(OrgServerReader& reader, OrgImage& image)
{
    int32_t count = reader.I32();
    if (!reader.Ok() || count < 0) return false;
    for (int32_t i = 0; i < count; ++i) {
        OrgImageSection section;
        bool keep = true;
        if (!ParseSection(NextRecord(reader), section, keep)) return false;
        if (keep) image.sections.push_back(section);
    }
    return true;
}

void AppendRelation(std::string& out, int32_t parent, int32_t child, int32_t kind)
{
    OrgFileFormat::AppendRelation(out, RelationRecord{parent, child, kind, 0});
}

}  // namespace

// Stamps and authorities have no initial values, so the image may be used only after a result of
// 1.
int OrgServerImage::Parse(const unsigned char* data, int length, OrgImage& image)
{
    image.users.clear();
    image.sections.clear();
    if (length < 0) return kMalformed;
    OrgServerReader reader(data, static_cast<size_t>(length));
    // The stamps do not arrive in index order: 0, 2, 1 come before the users, 4, 3 before the
    // sections and 5 after them.
    image.stamps[0] = reader.U32();
    image.stamps[2] = reader.U32();
    image.stamps[1] = reader.U32();
    reader.Skip(1);
    if (!ParseUsers(reader, image)) return kMalformed;
    image.stamps[4] = reader.U32();
    image.stamps[3] = reader.U32();
    reader.Skip(1);
    if (!ParseSections(reader, image)) return kMalformed;
    image.stamps[5] = reader.U32();
    int32_t authorityLength = reader.I32();
    if (!reader.Ok() || authorityLength < 0 || authorityLength > kAuthorityLength) {
        return kMalformed;
    }
    for (uint8_t& value : image.authorities) value = reader.U8();
    return reader.Ok() ? 1 : kMalformed;
}

void OrgServerImage::CleanText(char* text)
{
    for (size_t i = 0; text[i] != '\0'; ++i) {
        uint8_t byte = static_cast<uint8_t>(text[i]);
        // A lead byte takes the next byte with it. If the text ends right after a lead byte,
        // stepping on would jump over the NUL and run out of the buffer.
        if (ShiftJisCut::IsLeadByte(byte) && text[i + 1] != '\0') {
            ++i;
        } else if (byte == ',' || byte == '\r' || byte == '\n') {
            text[i] = ' ';
        }
    }
}

void OrgServerImage::BuildSnapshots(const OrgImage& image, std::string& sections,
                                    std::string& users, std::string& relations)
{
    auto record = std::make_unique<UserRecord>();  // large: not on the stack
    // One record serves all users. Fields not set in the loop keep this zero, so any field that
    // differs between users must be assigned on each pass.
    std::memset(record.get(), 0, sizeof(UserRecord));
    for (const OrgImageUser& user : image.users) {
        // User 7 in section 3 with links 5 and 9 gives the secondary relations 7-5 and 7-9, then
        // the primary 3-7. If deleted, the user loses the links and gets only the primary relation
        // under ORG_DELETED_SECTION.
        if (!user.deleted) {
            for (int32_t link : user.links)
                AppendRelation(relations, user.id, link, kRelationSecondary);
        }
        AppendRelation(relations, user.deleted ? ORG_DELETED_SECTION : user.sectionId, user.id,
                       kRelationPrimary);
        record->id = user.id;
        record->level = user.level;
        record->flag = user.flag;
        record->value = user.value;
        record->displayOrder = user.displayOrder;
        CopyCleaned(record->name, sizeof record->name, user.name);
        char* fields[5] = {record->text1, record->text2, record->text3, record->text4,
                           record->text5};
        const size_t capacities[5] = {sizeof record->text1, sizeof record->text2,
                                      sizeof record->text3, sizeof record->text4,
                                      sizeof record->text5};
        for (int i = 0; i < 5; ++i) CopyCleaned(fields[i], capacities[i], user.texts[i]);
        OrgFileFormat::AppendUser(users, *record, false);
    }
    for (const OrgImageSection& section : image.sections) {
        AppendRelation(relations, section.parentId, section.record.id, kRelationPrimary);
        SectionRecord record = section.record;
        CleanText(record.name);
        OrgFileFormat::AppendSection(sections, record);
    }
}

int OrgServerImage::WriteSnapshots(OrgData& data, OrgFileSystem& files, const unsigned char* bytes,
                                   int length, uint32_t* stamps)
{
    OrgImage image;
    // Sections marked deleted are already gone here, so a reply holding no others fails; deleted
    // users still count as users.
    if (Parse(bytes, length, image) != 1 || image.users.empty() || image.sections.empty()) return 0;
    std::string texts[4];
    BuildSnapshots(image, texts[0], texts[1], texts[2]);
    // The authorities are raw bytes and may contain zeros, hence the explicit length.
    texts[3].assign(reinterpret_cast<const char*>(image.authorities), kAuthorityLength);
    // Must stay in the order of texts: sections, users, relations, authorities.
    const int kinds[4] = {OrgData::kSectionFile, OrgData::kUserFile, OrgData::kRelationFile,
                          OrgData::kAuthorityFile};
    for (int i = 0; i < 4; ++i) {
        if (files.WriteAll(data.FilePath(kinds[i]), texts[i]) == 1) continue;
        // Removes all four, also those not yet written in this run, so that no file of an earlier
        // download stays beside newer ones.
        for (int kind : kinds) files.Remove(data.FilePath(kind));
        return 0;
    }
    // Copied only after the last write, so a failure leaves the caller's stamps as they were.
    if (stamps) std::memcpy(stamps, image.stamps, sizeof image.stamps);
    return 1;
}
