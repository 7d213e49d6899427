/*
 * Serves data requests from state held in memory: request payloads are parsed and replies are
 * built as little-endian bytes. Each command first looks for a scripted answer, and only without
 * one does it use the stored items. Both ways end in Answer, which sets the status and reply that
 * the getters hand out until the next command replaces them. Adds, changes and deletes draw on one
 * rising sequence, which GetData compares with the position in the request to send only later
 * records.
 */
#include "support/MemoryDataServer.h"

#include <cstring>

namespace {

void PutInt16(std::vector<uint8_t>* out, int value)
{
    out->push_back(static_cast<uint8_t>(value & 0xFF));
    out->push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void PutInt32(std::vector<uint8_t>* out, int32_t value)
{
    // Shifting the unsigned form keeps negative values well defined: -2 goes out as FE FF FF FF.
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out->push_back(static_cast<uint8_t>(bits >> shift));
}

// Reads the payloads the client builds; a short payload reads as zeros and fails the reader.
struct Reader {
    const unsigned char* data;
    int length;
    int at = 0;
    // Stays false after the first failed read, so a caller can read several fields and test it
    // once.
    bool ok = true;

    int32_t Int(int width)
    {
        if (length - at < width) {
            ok = false;
            return 0;
        }
        uint32_t value = 0;
        // Starts at the highest byte because the payload is little-endian: FE FF read with width 2
        // gives 0xFFFE, returned as -2. A single byte is not sign-extended.
        for (int i = width - 1; i >= 0; --i) value = (value << 8) | data[at + i];
        at += width;
        return width == 2 ? static_cast<int16_t>(value) : static_cast<int32_t>(value);
    }
    std::string Text()
    {
        // The terminator must lie within the payload, since the string constructor below reads up
        // to it.
        const void* end = at < length ? std::memchr(data + at, 0, length - at) : nullptr;
        if (end == nullptr) {
            ok = false;
            return {};
        }
        std::string text(reinterpret_cast<const char*>(data + at));
        at += static_cast<int>(text.size()) + 1;
        return text;
    }
};

std::string Key(const std::string& tag, int32_t owner)
{
    // The owner's digits follow the last bar, so two different pairs never share a key, even when
    // a tag contains a bar.
    return tag + "|" + std::to_string(owner);
}

}  // namespace

int MemoryDataServer::Answer(int command, int status, std::vector<uint8_t> data)
{
    ++commands;
    commandLog.push_back(command);
    status_ = status;
    reply_ = std::move(data);
    // Six bytes are counted on top of the data for every answer, so an empty reply still adds 6.
    replyBytes += 6 + static_cast<int64_t>(reply_.size());
    return status_ == 0 ? 1 : 0;
}

bool MemoryDataServer::TakeScripted(int command)
{
    for (auto at = scripted_.begin(); at != scripted_.end(); ++at) {
        if (at->command != command) continue;
        // Copied first, because erasing the entry ends the life of what the iterator points to.
        Scripted next = *at;
        scripted_.erase(at);
        Answer(command, next.status, next.data);
        return true;
    }
    return false;
}

void MemoryDataServer::Touch(int32_t owner)
{
    ++sequence_;
    for (auto& stamp : stamps_) {
        if (stamp.first == owner) {
            stamp.second = sequence_;
            return;
        }
    }
    stamps_.push_back({owner, sequence_});
}

void MemoryDataServer::StartGeneration(int32_t generation)
{
    generation_ = generation;
    // Each known owner gets a stamp of its own: with the sequence at 5, two owners move to 6 and
    // 7. The records keep their sequences.
    for (auto& stamp : stamps_) stamp.second = ++sequence_;
}

int MemoryDataServer::GetData(int32_t, const unsigned char* payload, int length, int32_t)
{
    if (TakeScripted(6)) return status_ == 0;
    Reader reader{payload, length};
    const std::string tag = reader.Text();
    reader.Int(1);
    const int32_t position = reader.Int(4);
    reader.Int(4);
    const int32_t owner = reader.Int(4);
    if (!reader.ok) return Answer(6, 2, {});
    const std::vector<Record>& records = items_[Key(tag, owner)];
    std::vector<uint8_t> out;
    int32_t sequence = position;
    int32_t count = 0;
    std::vector<uint8_t> body;
    for (const Record& record : records) {
        // A changed record keeps its place in the list, so sequences need not ascend and the
        // highest has to be searched for. With position 4 and records at 5 and 3, only the first
        // is sent and 5 is returned.
        sequence = record.sequence > sequence ? record.sequence : sequence;
        if (record.sequence <= position) continue;
        ++count;
        // The 9 covers the number, the type byte and the repeated number that precede the data; 3
        // data bytes give 12.
        PutInt32(&body, 9 + static_cast<int32_t>(record.data.size()));
        PutInt32(&body, record.number);
        body.push_back(static_cast<uint8_t>(record.type));
        PutInt32(&body, record.number);
        body.insert(body.end(), record.data.begin(), record.data.end());
    }
    PutInt32(&out, generation_);
    PutInt32(&out, sequence);
    out.push_back(0);
    PutInt32(&out, count);
    out.insert(out.end(), body.begin(), body.end());
    return Answer(6, 0, out);
}

// Shared by add (7), change (8) and delete (9). An add names owners only, the others an owner and
// record number per pair, and a delete carries no data block.
int MemoryDataServer::Records(int command, const unsigned char* payload, int length)
{
    if (TakeScripted(command)) return status_ == 0;
    Reader reader{payload, length};
    std::vector<uint8_t> out;
    const int count = reader.Int(2);
    for (int r = 0; r < count && reader.ok; ++r) {
        const std::string tag = reader.Text();
        reader.Int(1);
        const int owners = reader.Int(2);
        std::vector<std::pair<int32_t, int32_t>> pairs;
        for (int o = 0; o < owners; ++o) {
            const int32_t owner = reader.Int(4);
            pairs.push_back({owner, command != 7 ? reader.Int(4) : 0});
        }
        std::vector<uint8_t> data;
        if (command != 9) {
            const int32_t size = reader.Int(4);
            // Checked against what is left of the payload, so the copy below cannot run past its
            // end.
            if (size < 0 || size > length - reader.at) return Answer(command, 2, {});
            data.assign(payload + reader.at, payload + reader.at + size);
            reader.at += size;
        }
        out.insert(out.end(), tag.begin(), tag.end());
        out.push_back(0);
        out.push_back(0);
        PutInt16(&out, owners);
        out.push_back(static_cast<uint8_t>(command - 7));
        for (const auto& pair : pairs) {
            std::vector<Record>& records = items_[Key(tag, pair.first)];
            // Must come before the record is written, as it raises the sequence the record then
            // takes.
            Touch(pair.first);
            if (command == 7) {
                const int32_t number = nextNumber_++;
                records.push_back({sequence_, number, 0, data});
                PutInt32(&out, pair.first);
                PutInt16(&out, 0);
                PutInt32(&out, number);
                continue;
            }
            Record* found = nullptr;
            for (Record& record : records) {
                if (record.number == pair.second) found = &record;
            }
            if (found == nullptr) return Answer(command, 14, {});
            found->sequence = sequence_;
            found->type = command == 8 ? 1 : 2;
            // A deleted record stays listed as type 2 without data, so GetData can still report
            // the deletion to a client with an older position.
            found->data = command == 8 ? data : std::vector<uint8_t>();
            PutInt32(&out, pair.first);
            PutInt32(&out, pair.second);
            out.insert(out.end(), 3, 0);
            PutInt32(&out, pair.second);
        }
    }
    return reader.ok ? Answer(command, 0, out) : Answer(command, 2, {});
}

int MemoryDataServer::AddRecords(int32_t, const unsigned char* payload, int length)
{
    return Records(7, payload, length);
}

int MemoryDataServer::ChangeRecords(int32_t, const unsigned char* payload, int length)
{
    return Records(8, payload, length);
}

int MemoryDataServer::DeleteRecords(int32_t, const unsigned char* payload, int length)
{
    return Records(9, payload, length);
}

int MemoryDataServer::DeleteData(int32_t, const char* tag, int32_t value)
{
    if (TakeScripted(22)) return status_ == 0;
    // Drops the item with its records, leaving no type 2 entries; the owner's stamp moves only if
    // the item existed.
    if (items_.erase(Key(tag, value)) != 0) Touch(value);
    return Answer(22, 0, {});
}

int MemoryDataServer::GetUpdateTable(int32_t)
{
    if (TakeScripted(23)) return status_ == 0;
    std::vector<uint8_t> out;
    // The generation leads, followed by 8 bytes per owner, so two owners make a 20-byte reply.
    PutInt32(&out, generation_);
    for (const auto& stamp : stamps_) {
        PutInt32(&out, stamp.first);
        PutInt32(&out, stamp.second);
    }
    return Answer(23, 0, out);
}
