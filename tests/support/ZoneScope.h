/*
 * Switches TZ in the constructor and restores it in the destructor, so nested scopes must end in
 * reverse order.
 */
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

// Sets the process's time zone for one test and puts the old one back.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone)
    {
        const char* old = std::getenv("TZ");
        hadOld_ = old != nullptr;
        // Copied before Set, which may invalidate the pointer getenv returned.
        if (hadOld_) old_ = old;
        Set(zone);
    }
    ~ZoneScope() { Set(hadOld_ ? old_.c_str() : nullptr); }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    static void Set(const char* zone)
    {
#ifdef _WIN32
        // An empty value removes the variable here, matching unsetenv below.
        _putenv_s("TZ", zone != nullptr ? zone : "");
        _tzset();
#else
        if (zone != nullptr) {
            setenv("TZ", zone, 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
#endif
    }
    bool hadOld_ = false;
    std::string old_;
};
