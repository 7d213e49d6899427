#pragma once

#include "foundation/WidePath.h"

#include <windows.h>

#include <string>

// The fixtures and the demo organisation, which the build writes into one folder.
#ifndef FW_FIXTURE_DIR
#error FW_FIXTURE_DIR names the folder of the fixtures and the demo organisation
#endif

// Copies the fixture library fixtureName (e.g. "fixture_plugin3") to the path to.
inline bool CopyFixture(const std::string& fixtureName, const std::string& to)
{
    const std::string source = std::string(FW_FIXTURE_DIR) + "/" + fixtureName + ".dll";
    return CopyFileA(source.c_str(), to.c_str(), FALSE) != 0;
}

// Copies the demo organisation (written by scripts/make-demo-org.py at build time) into a
// data folder, creating the folder; the program does not start without an organisation. The
// folder may lie deeper than 260 characters.
inline bool CopyDemoOrganisation(const std::string& dataFolder)
{
    CreateDirectoryW(WidePath::Of(dataFolder).c_str(), nullptr);
    for (const char* name : {"SECTION10", "USER10", "RELATION10", "AUTHOR10", "LOGON"}) {
        const std::string source = std::string(FW_FIXTURE_DIR) + "/demo-org/" + name;
        const std::wstring target = WidePath::Of(dataFolder + "\\" + name);
        if (!CopyFileW(WidePath::Of(source).c_str(), target.c_str(), FALSE)) return false;
    }
    return true;
}
