#pragma once
// Turns the address the operator typed into the dotted IPv4 form the client connects to. Four
// parts of digits are read as decimal numbers without the resolver (leading zeros do not make them
// octal); all four zero gives an empty address, and so does a part above 255, which is a mistyped
// address rather than some other recorder's. A number in any other form ("1.2.3", "0x7f.1",
// "16909060"), which the system's resolver would quietly read as some address, is no address and
// gives an empty one. Any other text is a host name looked up for IPv4; a name that cannot be
// resolved gives an empty address.

#include "platform/base/String.h"

class CAddressResolver {
public:
    static CString Normalize(const char* typed);
    // The dotted form of four decimal parts (empty when all are zero or one is above 255), or false
    // when the text is not exactly four parts of digits separated by dots.
    static bool ParseDotted(const char* text, CString& out);
    // Whether the text is four parts of digits of which one is above 255: an address no recorder
    // has, which the connect dialog refuses.
    static bool HasPartAbove255(const char* text);
    // Whether the text may be handed on: four decimal parts from 0 to 255, not all zero, or a host
    // name. Empty text and every other numeric form are refused.
    static bool IsAcceptable(const char* typed);
    // The first IPv4 address of a host name, dotted; false when it cannot be resolved.
    static bool Resolve(const char* name, CString& out);
};
