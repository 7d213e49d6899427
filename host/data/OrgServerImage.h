#pragma once
// The organisation image that the data server sends for SRV_GET_ORG_DATA, and the snapshot
// files made of it. The image comes from the network: every count, record length and text is
// checked against the bytes really there, and texts are cut to their record fields.

#include <cstdint>
#include <string>
#include <vector>

#include "host/data/OrgDataRecords.h"

class OrgData;
class OrgFileSystem;

// Kept compact (texts as long as they are, not in fixed fields), so that the memory a reply
// costs follows its length.
struct OrgImageUser {
    int32_t id = 0;
    int32_t sectionId = 0;
    bool deleted = false;  // the user lies in section 90
    int32_t level = 0;
    int32_t flag = 0;
    int32_t value = 0;
    uint32_t displayOrder = 0;
    std::string name;      // no password: the image carries none
    std::string texts[5];  // already cut to their record fields
    std::vector<int32_t> links;
};

struct OrgImageSection {
    SectionRecord record;
    int32_t parentId;
};

struct OrgImage {
    uint32_t stamps[6];  // numbered 1 to 6 as the protocol names them
    std::vector<OrgImageUser> users;
    std::vector<OrgImageSection> sections;  // records marked deleted are left out
    uint8_t authorities[25];
};

class OrgServerImage {
public:
    static constexpr int32_t kAuthorityLength = 25;
    // The answer of Parse for an image that does not hold what it announces.
    static constexpr int kMalformed = -2;

    // 1, or kMalformed for an image that is cut short, has a negative count or length, a text
    // without its NUL inside its record, or an authority length above 25.
    static int Parse(const unsigned char* data, int length, OrgImage& image);

    // The lines of the section, user and relation snapshots. Names and texts are cleaned of
    // ",", CR and LF so that they cannot shift the fields of their line.
    static void BuildSnapshots(const OrgImage& image, std::string& sections, std::string& users,
                               std::string& relations);

    // Parses the image and writes the four snapshots named by data.FilePath; all are built before
    // the first is written, and a failed write removes what was written. An image without users
    // or without sections fails, as the load that would follow could not succeed. On success the
    // six stamps are copied to `stamps` when it is given. 1 or 0.
    static int WriteSnapshots(OrgData& data, OrgFileSystem& files, const unsigned char* bytes,
                              int length, uint32_t* stamps = nullptr);

    // Replaces ",", CR and LF outside double-byte characters by blanks.
    static void CleanText(char* text);
};
