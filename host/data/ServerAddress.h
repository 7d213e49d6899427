#pragma once

// The dotted form of a server address as the settings give it ("010.001.002.003"): read as
// four decimal numbers, each 0..255, and written back as "10.1.2.3".
class ServerAddress {
public:
    static constexpr int kTextSize = 16;

    // A text made only of digits and dots is meant as an address, never as a host name.
    static bool LooksDotted(const char* text);
    // Writes the normalised form into out (kTextSize bytes); false when it is no address.
    static bool Normalise(const char* text, char* out);
};
