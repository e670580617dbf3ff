/*
 * Builds the application description on a helper thread while the caller blocks. A ContextJob on
 * the caller's stack carries the factory in and the description out. The join is the only
 * synchronization, so the job may be read, and its stack frame left, only after it.
 */
#include "shell/app/context_thread.h"

#include <pthread.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "shell/app/fatal.h"

namespace zarn::app {
namespace {

struct ContextJob {
    const DescriptionFactory* factory = nullptr;
    std::optional<AppDescription> description;
};

// No exception may leave a thread's start function: one derived from std::exception is caught and
// printed, another kind ends the process through noexcept.
void* run_context_job(void* argument) noexcept {
    auto* job = static_cast<ContextJob*>(argument);
    pthread_setname_np(pthread_self(), kContextThreadName);
    try {
        auto result = (*job->factory)();
        if (result) {
            job->description = std::move(result).value();
        } else {
            std::fprintf(stderr, "thread '%s' failed: %s\n", kContextThreadName, result.error().message.c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "thread '%s' failed: %s\n", kContextThreadName, e.what());
    }
    return nullptr;
}

}  // namespace

AppDescription create_description_on_context_thread(const DescriptionFactory& factory) {
    ContextJob job;
    job.factory = &factory;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    int error = pthread_attr_setstacksize(&attributes, kContextThreadStackSize);
    pthread_t thread{};
    if (error == 0) error = pthread_create(&thread, &attributes, run_context_job, &job);
    pthread_attr_destroy(&attributes);
    // The pthread calls return their error number instead of setting errno, so strerror gets this
    // value.
    if (error != 0) {
        fatal_stop(std::string("unable to create thread with 8MiB stack: system error ") + std::to_string(error) +
                   " (" + std::strerror(error) + ")");
    }
    pthread_join(thread, nullptr);
    // An empty description stands for both a returned error and a caught exception; the thread has
    // already printed the details.
    if (!job.description) fatal_stop("the generated application context failed during creation");
    return std::move(*job.description);
}

}  // namespace zarn::app
