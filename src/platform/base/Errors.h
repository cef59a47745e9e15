#pragma once
// The few errors the engine raises. Each message is one line that names what was wrong
// and where (file, object path, field) so it can be printed as is.

#include <stdexcept>
#include <string>

namespace Engine {

// A required argument or template was missing or invalid.
class ArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A data file (template, scene, settings, script) could not be read or is malformed.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Firing a signal that no scope declared, resolving an unbound service, and similar misuse.
class ContainerError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A check that the program's own logic got wrong (an impossible enumeration value).
class AssertionError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace Engine
