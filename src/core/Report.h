// The one way a handler reports a failure: it runs its region through
// reportFailures, which catches everything the region throws and shows one
// plain message for it. Loaders return their errors; handlers report them.
#pragma once

#include "core/Errors.h"
#include "core/Prompter.h"

#include <exception>
#include <functional>
#include <new>

namespace report {

// The error a caught exception stands for: an AppError as thrown, running
// out of memory 7, any other exception 51.
AppError errorOf(const std::exception_ptr& failure);

// The text shown for an error: its description unless a region gives its own.
using TextFor = std::function<QString(const AppError&)>;

// Shows error as a plain OK message.
void show(Prompter& prompter, const AppError& error, const TextFor& textFor = {});

// Runs region; whatever it throws is shown once through prompter. Returns
// true when the region ran to its end.
template <class Region>
bool reportFailures(Prompter& prompter, Region&& region, const TextFor& textFor = {})
{
    try {
        region();
        return true;
    } catch (...) {
        show(prompter, errorOf(std::current_exception()), textFor);
        return false;
    }
}

} // namespace report
