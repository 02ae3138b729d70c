#include "app/batch/encrypt_job.h"

#include <ostream>

#include "base/library_cipher.h"

namespace vorna {

void RunEncryptJob(const BatchContext& context) {
    const std::filesystem::path file = context.InputFile();
    if (const auto error = EncryptLibraryFile(file, context.settings.libraryCipherKey)) {
        throw ConversionFailure(file, *error);
    }
    context.output << "The library \"" << file.string() << "\" is now encrypted.\n";
}

}  // namespace vorna
