/*
 * Both ways of answering go through one private method that writes to a record shared with the
 * test, so the outcome stays readable after the reply is destroyed.
 */
#pragma once
// A bridge reply that records how it was answered, for unit tests.

#include <memory>
#include <optional>
#include <string>

#include "shell/platform/bridge_message.h"

namespace zarn::testing {

struct ReplyRecord {
    int answers = 0;
    bool ok = false;
    std::string json;
};

class RecordingReply : public platform::BridgeReply {
public:
    explicit RecordingReply(std::shared_ptr<ReplyRecord> record) : record_(std::move(record)) {}
    void resolve(std::string json) override { answer(true, std::move(json)); }
    void reject(std::string json) override { answer(false, std::move(json)); }

private:
    void answer(bool ok, std::string json) {
        // Counts every answer but keeps only the last: resolve then reject leaves `answers` 2 and
        // `ok` false.
        ++record_->answers;
        record_->ok = ok;
        record_->json = std::move(json);
    }
    std::shared_ptr<ReplyRecord> record_;
};

}  // namespace zarn::testing
