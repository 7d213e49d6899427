/*
 * Reads an assistant text file whole into a heap buffer, closes it and turns its stored bytes
 * back. Once the file is open, each way out of Read goes through CloseHelpFile, which reaches the
 * system through the replaceable HelpFileAccess. Buffer and length change together, and a failed
 * Read leaves the object empty.
 */
#include "plugins/assistant/model/HelpTextFile.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "plugins/assistant/model/AssistantLog.h"
#include "plugins/assistant/pages/PageFile.h"

namespace {

const int kCloseAttempts = 100;
const unsigned kCloseWaitMs = 500;

HelpFileAccess g_systemAccess;
HelpFileAccess* g_access = &g_systemAccess;

}  // namespace

int HelpFileAccess::Close(PageFile& file)
{
    return file.Close();
}

void HelpFileAccess::Sleep(unsigned milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

HelpFileAccess& HelpFileAccess::Current()
{
    return *g_access;
}

HelpFileAccess* HelpFileAccess::Replace(HelpFileAccess* access)
{
    // The replaced object is handed back so that a caller can restore it later; neither object is
    // deleted here.
    HelpFileAccess* previous = g_access;
    g_access = access != nullptr ? access : &g_systemAccess;
    return previous;
}

int CloseHelpFile(PageFile& file)
{
    HelpFileAccess& access = HelpFileAccess::Current();
    for (int attempt = 1; attempt <= kCloseAttempts; ++attempt) {
        if (access.Close(file)) {
            return 1;
        }
        // The wait also follows the last failed attempt, so a file that stays open holds the
        // calling thread for 100 x 500 ms, 50 seconds.
        access.Sleep(kCloseWaitMs);
    }
    return 0;
}

void InvertBytes(unsigned char* data, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        // 0x41 becomes 0xBE, and a second pass turns 0xBE into 0x41 again.
        data[i] = static_cast<unsigned char>(data[i] ^ 0xFF);
    }
}

HelpTextFile::~HelpTextFile()
{
    Free();
}

void HelpTextFile::Free()
{
    free(text_);
    text_ = nullptr;
    length_ = 0;
}

int HelpTextFile::Read(const char* path, const char* module)
{
    Free();
    PageFile file;
    if (!file.Open(path)) {
        LogTobrin(module, 1);
        return 0;
    }
    uint64_t size = 0;
    if (!file.GetSize(&size) || size > kMaxSize) {
        LogTobrin(module, 2);
        CloseHelpFile(file);
        return 0;
    }
    // The size limit checked above makes this cast lossless and keeps length + 1 from overflowing.
    const size_t length = static_cast<size_t>(size);
    char* text = static_cast<char*>(malloc(length + 1));
    if (text == nullptr) {
        LogTobrin(module, 3);
        CloseHelpFile(file);
        return 0;
    }
    const int read = length == 0 || file.ReadAll(text, length);
    // The close runs even after a short read; when both fail, the log names the read (step 4).
    const int closed = CloseHelpFile(file);
    if (!read || !closed) {
        LogTobrin(module, read ? 5 : 4);
        free(text);
        return 0;
    }
    InvertBytes(reinterpret_cast<unsigned char*>(text), length);
    text[length] = '\0';
    text_ = text;
    length_ = length;
    return 1;
}
