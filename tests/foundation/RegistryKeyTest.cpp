/*
 * Checks a registry wrapper against the real registry, using the platform's own calls to prepare
 * or confirm what it sees. The typed reads and writes take a sub key relative to kRoot and put the
 * first line of CustomKey.txt, when there is one, in between; the raw operations work on the key
 * opened or created before. A result of 1 means success and 0 refusal. The fixture gives each case
 * fresh key names and clears the text file and the keys afterwards, because both outlive the
 * process.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "foundation/RegistryKey.h"

namespace {

// Typed access lands below this path; the platform calls and the raw operations need it spelled
// out.
const std::string kRoot = "Software\\Marrowick\\FERROWYN\\1.11\\";

// Names unique to this run, so that tests sharing the Wine prefix never meet.
std::string Unique(const char* stem)
{
    // The process id separates runs at the same time, and the tick count separates later runs that
    // get the same id.
    return stem + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(GetTickCount());
}

void WriteCustomKey(const std::string& content)
{
    // Binary mode keeps the line ends as given, since some cases differ in just those bytes;
    // truncation removes a longer earlier content.
    std::ofstream out("CustomKey.txt", std::ios::binary | std::ios::trunc);
    out << content;
}

// Reads a value with the platform's own calls: -1 when the key or value is missing.
long long RawDword(const std::string& path, const char* name)
{
    DWORD value = 0;
    DWORD size = sizeof value;
    // The type flag makes a value of another type fail as well, and -1 lies outside the DWORD
    // range, so it cannot be mistaken for data.
    if (RegGetValueA(HKEY_CURRENT_USER, path.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value,
                     &size) != ERROR_SUCCESS) {
        return -1;
    }
    return value;
}

bool KeyExists(const std::string& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

void SetRaw(const std::string& path, const char* name, DWORD type, const void* data, DWORD size)
{
    HKEY key = nullptr;
    // A failed ASSERT leaves just this helper and not the calling test, and it needs a function
    // that returns void.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, &key, nullptr));
    ASSERT_EQ(ERROR_SUCCESS,
              RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size));
    RegCloseKey(key);
}

class RegistryKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A file left behind by an interrupted run would change the path of the typed accesses.
        std::remove("CustomKey.txt");
        site_ = Unique("FwSite");
        subKey_ = Unique("FwVantor");
    }
    void TearDown() override
    {
        std::remove("CustomKey.txt");
        // Prefixed keys lie below site_ and the others below subKey_, so both trees go. This also
        // runs after a failed ASSERT in a test body.
        RegDeleteTreeA(HKEY_CURRENT_USER, (kRoot + site_).c_str());
        RegDeleteTreeA(HKEY_CURRENT_USER, (kRoot + subKey_).c_str());
    }

    std::string site_;
    std::string subKey_;
    RegistryKey registry_;
};

TEST_F(RegistryKeyTest, CustomKeyFirstLinePrefixesTheSubKey)
{
    struct Case {
        const char* name;
        std::string file;  // "-" for no file
        std::string path;
    } cases[] = {
        {"no file", "-", kRoot + subKey_},
        {"first line", site_ + "\r\nSecond\r\n", kRoot + site_ + "\\" + subKey_},
        {"empty first line", "\r\n" + site_ + "\r\n", kRoot + subKey_},
        {"no line end", site_, kRoot + site_ + "\\" + subKey_},
        {"line feed alone", site_ + "\n", kRoot + site_ + "\\" + subKey_},
        {"line feed, then more", site_ + "\nSecond\r\n", kRoot + site_ + "\\" + subKey_},
        {"empty file", "", kRoot + subKey_},
    };
    DWORD written = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is read anew at every access.
        if (c.file == "-") {
            std::remove("CustomKey.txt");
        } else {
            WriteCustomKey(c.file);
        }
        // Several cases share a path, so a new number each time keeps a value left by an earlier
        // case from passing for this one.
        ++written;
        ASSERT_EQ(1, registry_.WriteDword(subKey_.c_str(), "RECT", written));
        EXPECT_EQ(written, RawDword(c.path, "RECT"));
        DWORD read = 0;
        // Reading back through the class would agree even if both directions used a wrong path;
        // the platform's own read above rules that out.
        EXPECT_EQ(1, registry_.ReadDword(subKey_.c_str(), "RECT", &read));
        EXPECT_EQ(written, read);
    }
}

TEST_F(RegistryKeyTest, UnusableCustomKeyFileRefusesEveryAccess)
{
    // The explicit length keeps the nul inside the binary content, where a plain C string would
    // end.
    struct Case {
        const char* name;
        std::string file;
    } cases[] = {
        {"first line too long", std::string(5000, 'A') + "\r\n"},
        {"binary", std::string("Si\0te\x01\xff\r\n", 10)},
        {"carriage return alone", site_ + "\rSecond\r\n"},
        {"control byte", site_ + "\t\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteCustomKey(c.file);
        EXPECT_EQ(0, registry_.WriteDword(subKey_.c_str(), "RECT", 5));
        // A value that the write did not use, so a refused read that touches the output is
        // noticed.
        DWORD value = 77;
        EXPECT_EQ(0, registry_.ReadDword(subKey_.c_str(), "RECT", &value));
        EXPECT_EQ(77u, value);
        // A refused write must not fall back to the path without the prefix.
        EXPECT_FALSE(KeyExists(kRoot + subKey_));
    }
    // The longest usable line still works.
    std::string longest(RegistryKey::kMaxCustomPrefix, 'B');
    std::string text;
    WriteCustomKey(longest + "\r\n");
    RegistryKey::ReadTextFile("CustomKey.txt", text);
    EXPECT_EQ(longest, text);
    std::string subKey = "X";
    EXPECT_EQ(1, RegistryKey::ApplyCustomPrefix(subKey));
    EXPECT_EQ(longest + "\\X", subKey);
}

TEST_F(RegistryKeyTest, ReadsRefuseOtherTypesAndSizes)
{
    std::string path = kRoot + subKey_;
    const DWORD dword = 0x01020304;
    const unsigned char eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    SetRaw(path, "Binary4", REG_BINARY, &dword, 4);
    // The type alone is not enough: this value says REG_DWORD but holds 2 bytes, and the next
    // holds 8.
    SetRaw(path, "Dword2", REG_DWORD, &dword, 2);
    SetRaw(path, "Dword8", REG_DWORD, eight, 8);
    SetRaw(path, "Text", REG_SZ, "1234", 5);
    SetRaw(path, "Dword", REG_DWORD, &dword, 4);

    for (const char* name : {"Binary4", "Dword2", "Dword8", "Text", "Missing"}) {
        SCOPED_TRACE(name);
        DWORD value = 77;
        EXPECT_EQ(0, registry_.ReadDword(subKey_.c_str(), name, &value));
        EXPECT_EQ(77u, value);
    }
    unsigned char buffer[16] = {};
    DWORD size = sizeof buffer;
    EXPECT_EQ(0, registry_.ReadBinary(subKey_.c_str(), "Dword", buffer, &size));
    EXPECT_EQ(0, buffer[0]);
    char text[16] = {};
    size = sizeof text;
    EXPECT_EQ(0, registry_.ReadString(subKey_.c_str(), "Binary4", text, &size));
    EXPECT_EQ(0, text[0]);
    size = sizeof text;
    EXPECT_EQ(0, registry_.ReadString(subKey_.c_str(), "Dword", text, &size));
}

TEST_F(RegistryKeyTest, TextWithoutNulIsTerminatedOrRefused)
{
    // Stores the 4 letters without a nul, which the registry accepts for REG_SZ.
    SetRaw(kRoot + subKey_, "Bare", REG_SZ, "abcd", 4);
    char text[8];
    memset(text, 'x', sizeof text);
    DWORD size = sizeof text;
    ASSERT_EQ(1, registry_.ReadString(subKey_.c_str(), "Bare", text, &size));
    EXPECT_STREQ("abcd", text);
    // The size counts the nul that the read added: 4 + 1.
    EXPECT_EQ(5u, size);

    memset(text, 'x', sizeof text);
    // Now the letters fit but the nul does not, so the read is refused, and the byte past the
    // given size stays as it was.
    size = 4;
    EXPECT_EQ(0, registry_.ReadString(subKey_.c_str(), "Bare", text, &size));
    EXPECT_EQ('x', text[4]);
}

TEST_F(RegistryKeyTest, StringAndBinaryRoundTrip)
{
    ASSERT_EQ(1, registry_.WriteString(subKey_.c_str(), "User", "山田 太郎"));
    DWORD size = 0;
    // A null buffer asks for the size, nul included.
    ASSERT_EQ(1, registry_.ReadString(subKey_.c_str(), "User", nullptr, &size));
    EXPECT_EQ(strlen("山田 太郎") + 1, size);
    char text[32] = {};
    size = sizeof text;
    ASSERT_EQ(1, registry_.ReadString(subKey_.c_str(), "User", text, &size));
    EXPECT_STREQ("山田 太郎", text);

    char tooSmall[4] = {};
    // The text takes 4 double-byte characters, a space and the nul, 10 bytes in all, so 4 cannot
    // hold it.
    size = sizeof tooSmall;
    EXPECT_EQ(0, registry_.ReadString(subKey_.c_str(), "User", tooSmall, &size));

    // The zero bytes would cut the record short if it were handled as text.
    const unsigned char record[6] = {0, 1, 0xFF, 0x5C, 0, 9};
    ASSERT_EQ(1, registry_.WriteBinary(subKey_.c_str(), "FACE", record, sizeof record));
    unsigned char back[16] = {};
    size = sizeof back;
    ASSERT_EQ(1, registry_.ReadBinary(subKey_.c_str(), "FACE", back, &size));
    ASSERT_EQ(sizeof record, size);
    EXPECT_EQ(0, memcmp(record, back, sizeof record));
}

TEST_F(RegistryKeyTest, EmptyWritesAndMissingArgumentsAreRefused)
{
    const unsigned char data[2] = {1, 2};
    EXPECT_EQ(0, registry_.WriteBinary(subKey_.c_str(), "Zero", data, 0));
    // The key path is created all the same; the value is not.
    EXPECT_TRUE(KeyExists(kRoot + subKey_));
    DWORD size = 0;
    EXPECT_EQ(0, registry_.ReadBinary(subKey_.c_str(), "Zero", nullptr, &size));

    DWORD value = 0;
    char text[4];
    size = 0;
    EXPECT_EQ(0, registry_.WriteBinary(subKey_.c_str(), "Null", nullptr, 2));
    EXPECT_EQ(0, registry_.WriteString(subKey_.c_str(), "Null", nullptr));
    // An empty or null sub key is refused, and so is an empty value name.
    EXPECT_EQ(0, registry_.WriteDword("", "RECT", 1));
    EXPECT_EQ(0, registry_.WriteDword(nullptr, "RECT", 1));
    EXPECT_EQ(0, registry_.WriteDword(subKey_.c_str(), "", 1));
    EXPECT_EQ(0, registry_.ReadDword(subKey_.c_str(), "RECT", nullptr));
    EXPECT_EQ(0, registry_.ReadString(subKey_.c_str(), "User", text, nullptr));
    EXPECT_EQ(0, registry_.ReadString(subKey_.c_str(), "User", text, &size));
    EXPECT_EQ(0, registry_.ReadDword(subKey_.c_str(), "RECT", &value));
}

TEST_F(RegistryKeyTest, RawOperationsNeedAnOpenKey)
{
    DWORD value = 1;
    EXPECT_EQ(0, registry_.SetValue("V", REG_DWORD, &value, sizeof value));
    EXPECT_EQ(0, registry_.Open(""));
    // Open does not create a missing key, Create does. Both take the full path here, unlike the
    // typed calls.
    EXPECT_EQ(0, registry_.Open((kRoot + subKey_).c_str()));
    ASSERT_EQ(1, registry_.Create((kRoot + subKey_).c_str()));
    EXPECT_EQ(1, registry_.SetValue("V", REG_DWORD, &value, sizeof value));
    DWORD type = 0;
    DWORD size = 0;
    // The size goes in as the room offered, so 0 is refused although the value exists; it is set
    // again before the next call.
    EXPECT_EQ(0, registry_.QueryValue("V", &type, &value, &size));
    size = sizeof value;
    EXPECT_EQ(1, registry_.QueryValue("V", &type, &value, &size));
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
    EXPECT_EQ(1, registry_.DeleteValue("V"));
    // The value is already gone, so a second delete reports failure.
    EXPECT_EQ(0, registry_.DeleteValue("V"));
    EXPECT_EQ(1, registry_.Close());
    // Closing with no key open also counts as success.
    EXPECT_EQ(1, registry_.Close());
    // Deleting works by path, so it needs no open key.
    EXPECT_EQ(1, registry_.DeleteKey((kRoot + subKey_).c_str()));
    EXPECT_FALSE(KeyExists(kRoot + subKey_));
}

}  // namespace
