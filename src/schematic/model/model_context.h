/// What the schematic model needs from the rest of the program, gathered in one object.
#pragma once

namespace vorna {

class ModelHost;
class SymbolTable;
struct InstallationPaths;
struct ProfileSettings;
struct ProjectEnvironment;

/// A bundle of references, cheap to copy; the application (or a test) owns what they refer to.
struct ModelContext {
    const ProfileSettings& settings;
    const InstallationPaths& paths;
    const ProjectEnvironment& project;
    SymbolTable& symbols;
    ModelHost& host;

    /// True in either project mode.
    bool InProjectMode() const;
    bool InDorvaneMode() const;
};

}  // namespace vorna
