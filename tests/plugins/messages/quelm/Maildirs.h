#pragma once
// The test mail servers' Maildirs (tools/mailservers, FW_MAILDIR) as this Windows program
// reaches them: a mail with an attachment, its delivery into a user's box, the mails a box
// holds.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// A mail from alice to bob with the attachment "figures.bin" of the bytes 0 to 9.
inline const char kFiguresMail[] =
    "From: alice@example.jp\r\n"
    "To: bob@example.jp\r\n"
    "Subject: quarterly\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"part\"\r\n"
    "\r\n"
    "--part\r\n"
    "Content-Type: text/plain; charset=us-ascii\r\n"
    "\r\n"
    "the figures\r\n"
    "--part\r\n"
    "Content-Type: application/octet-stream; name=\"figures.bin\"\r\n"
    "Content-Transfer-Encoding: base64\r\n"
    "Content-Disposition: attachment; filename=\"figures.bin\"\r\n"
    "\r\n"
    "AAECAwQFBgcICQ==\r\n"
    "--part--\r\n";

// A path of the user's Maildir as this Windows program reaches it.
inline std::string MaildirPath(const char* user, const char* folder)
{
    const char* root = std::getenv("FW_MAILDIR");
    std::string path =
        std::string("Z:") + (root ? root : "/nonexistent") + "/" + user + "/" + folder;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

inline bool Deliver(const char* user, const char* name, const std::string& mail)
{
    FILE* file = std::fopen((MaildirPath(user, "new") + "\\" + name).c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(mail.data(), 1, mail.size(), file) == mail.size();
    return std::fclose(file) == 0 && written;
}

inline int MailsIn(const char* user)
{
    int count = 0;
    for (const char* folder : {"new", "cur"}) {
        WIN32_FIND_DATAA found = {};
        const HANDLE find = FindFirstFileA((MaildirPath(user, folder) + "\\*").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE) continue;
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    return count;
}

// The whole text of the first mail in the user's box, or "".
inline std::string FirstMailIn(const char* user)
{
    for (const char* folder : {"new", "cur"}) {
        WIN32_FIND_DATAA found = {};
        const std::string dir = MaildirPath(user, folder);
        const HANDLE find = FindFirstFileA((dir + "\\*").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE) continue;
        std::string text;
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            FILE* file = std::fopen((dir + "\\" + found.cFileName).c_str(), "rb");
            if (file == nullptr) continue;
            char buffer[4096];
            for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
                text.append(buffer, got);
            std::fclose(file);
            break;
        } while (FindNextFileA(find, &found));
        FindClose(find);
        if (!text.empty()) return text;
    }
    return "";
}
