/*
 * Rethrows a stored exception to sort it by type, then shows the resulting error's text through a
 * Prompter.
 */
#include "core/Report.h"

namespace report {

AppError errorOf(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const AppError& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return AppError(err::OutOfMemory);
    } catch (...) {
        return AppError(err::Internal);
    }
}

void show(Prompter& prompter, const AppError& error, const TextFor& textFor)
{
    // An empty std::function tests false, so the error's own description is shown.
    prompter.message(textFor ? textFor(error) : error.description());
}

} // namespace report
