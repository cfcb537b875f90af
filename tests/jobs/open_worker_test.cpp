/*
 * Puts requests to open a file, a link, a recovery copy or plain bytes through the background
 * opener and checks what comes back. Most tests go through Worker: submit hands over a request and
 * gives back an id with a receiver, which is polled until it yields a reply or reports
 * Disconnected, the sign that the request was dropped. Two tests use the Shared queue or handle()
 * directly, so that the order of steps is theirs and not a thread's. Functions passed to the
 * Worker constructor replace the recovery reader and the thread starter, which lets a test block,
 * fail or count them.
 */
#include "jobs/open_worker.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "base/gcc_uninitialized.hpp"
#include "support/corpus.hpp"
#include "support/temp_files.hpp"

namespace folionix::jobs::open_worker {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Copies the text into bytes of its own, so the buffer does not depend on how long the caller's
// string lives.
cos::SharedBuffer text_buffer(std::string_view text) {
    auto view = cos::as_bytes(text);
    return cos::make_buffer(cos::Bytes(view.begin(), view.end()));
}

// Waits (bounded) for one reply.
std::expected<Reply, RecvError> wait_reply(PendingOpen& pending) {
    // 3000 tries 5 ms apart make a limit of at least 15 seconds. Empty from this function
    // therefore means that time ran out, while Disconnected is returned at once because no reply
    // can follow it.
    for (int i = 0; i < 3000; ++i) {
        auto reply = pending.reply.try_recv();
        if (reply || reply.error() == RecvError::Disconnected) return reply;
        std::this_thread::sleep_for(5ms);
    }
    return std::unexpected(RecvError::Empty);
}

// Leaves both optional fields empty; a test that opens with a password sets it on the result.
Submission submission(std::string name, Source source) {
    return Submission{std::move(name), std::nullopt, std::nullopt, std::move(source)};
}

TEST(OpenWorker, OpensTheWholeCorpusInTheBackgroundAndRepliesInOrder) {
    const auto rows = testing::corpus_manifest();
    if (rows.empty()) GTEST_SKIP() << "shared corpus not found";
    Worker worker;
    std::vector<PendingOpen> pending;
    // Runs parallel to pending: slot i belongs to the request with id i + 1, so both vectors must
    // grow together.
    std::vector<std::optional<Reply>> replies;

    // Polls newest first: a reply to a later request means every earlier one is there already.
    auto poll = [&] {
        bool later_done = false;
        for (std::size_t i = pending.size(); i-- > 0;) {
            // A filled slot has had its reply taken out, and the check below accepts nothing but
            // Empty from a receiver that yields no reply.
            if (replies[i]) continue;
            auto r = pending[i].reply.try_recv();
            if (r) {
                replies[i] = std::move(*r);
                // Holds for the older requests still to be visited in this sweep. If request 5 has
                // just answered and request 4 is still Empty, the order was broken. Going upwards,
                // 4 could be looked at just before its reply and 5 just after, which would look
                // the same without any fault in the order.
                later_done = true;
            } else {
                ASSERT_EQ(r.error(), RecvError::Empty);
                ASSERT_FALSE(later_done) << "request " << i + 1 << " answered after a later one";
            }
        }
    };
    for (const auto& row : rows) {
        // Repeats until the queue has room. The request is built anew on each pass because submit
        // takes it by move, even when it refuses it.
        for (;;) {
            auto request = submission(row.file, FromFile{testing::kCorpus / row.file});
            // Files that open with a known (often empty) user password get it, as the session
            // tests do; protected ones are asked without, as a first open from the interface is.
            const auto password = testing::manifest_user_password(row.password);
            if (password && !row.expected.starts_with("needs-password")) {
                request.password = engine::SecretText(*password);
            }
            auto submitted = worker.submit(std::move(request), {}, nullptr);
            if (submitted) {
                // Ids count accepted requests only: one refused for a full queue uses up no
                // number, however often it is retried.
                EXPECT_EQ(submitted->id, pending.size() + 1);
                pending.push_back(std::move(*submitted));
                replies.emplace_back();
                break;
            }
            ASSERT_EQ(submitted.error(), kQueueFullMessage);
            std::this_thread::sleep_for(2ms);
            // Collecting replies while waiting for room also checks their order while the queue is
            // still being filled.
            poll();
        }
    }
    // Waits for the last reply alone, since replies come in order; 12000 rounds of 5 ms allow at
    // least a minute.
    for (int i = 0; i < 12000 && !replies.back(); ++i) {
        poll();
        std::this_thread::sleep_for(5ms);
    }
    // Picks up a reply that came in during the loop's final sleep.
    poll();

    std::optional<std::size_t> protected_row;
    // Counts for the check after the loop, which wants strictly more than nine tenths of the files
    // expected to open: of 100, 91 pass (910 > 900) and 90 do not.
    std::size_t opens_expected = 0;
    std::size_t opened = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        ASSERT_TRUE(replies[i].has_value()) << row.file;
        const Reply& reply = *replies[i];
        EXPECT_EQ(reply.id, i + 1);
        // Opened says that opening was tried, not that it worked. The optional in the reply is
        // then filled, and the expected inside it holds either the document or the OpenError.
        ASSERT_EQ(reply.kind, ReplyKind::Opened) << row.file << ": " << reply.error;
        // The worker hands back exactly what opening on this thread gives.
        const auto password = testing::manifest_user_password(row.password);
        // Must match the choice made when the request was submitted, or the two opens would differ
        // in their password and could not be compared.
        const bool asked_without = row.expected.starts_with("needs-password");
        auto direct = engine::OpenDocument::open(
            {}, row.file, std::nullopt,
            cos::make_buffer(testing::read_file_bytes(testing::kCorpus / row.file)),
            asked_without ? std::nullopt : password);
        ASSERT_EQ(reply.opened->has_value(), direct.has_value()) << row.file;
        if (!direct) {
            EXPECT_EQ(reply.opened->error(), direct.error()) << row.file;
        } else {
            EXPECT_EQ((*reply.opened)->page_count(), direct->page_count()) << row.file;
        }
        if (row.expected.starts_with("opens")) ++opens_expected, opened += direct.has_value();
        if (asked_without) {
            ASSERT_FALSE(reply.opened->has_value()) << row.file;
            EXPECT_EQ(reply.opened->error().kind(), engine::OpenError::Kind::PasswordRequired)
                << row.file;
            // Remembers the first protected file whose password is known, for the second request
            // below.
            if (!protected_row && password) protected_row = i;
        }
    }

    // Which files open is the parser's business; the worker must not lose them.
    EXPECT_GT(opened * 10, opens_expected * 9);

    // Asked again with the password, as after the password prompt.
    ASSERT_TRUE(protected_row.has_value());
    const auto& row = rows[*protected_row];
    auto again = submission(row.file, FromFile{testing::kCorpus / row.file});
    // The password can be dereferenced unchecked because protected_row is set only for a row that
    // has one.
    again.password = engine::SecretText(*testing::manifest_user_password(row.password));
    auto pending_again = worker.submit(std::move(again), {}, nullptr);
    ASSERT_TRUE(pending_again.has_value());
    auto reply = wait_reply(*pending_again);
    ASSERT_TRUE(reply.has_value());
    ASSERT_EQ(reply->kind, ReplyKind::Opened);
    EXPECT_TRUE(reply->opened->has_value()) << row.file;
}

// Runs a table of sources through one worker, so each row also shows that the rows before it left
// the worker able to answer.
TEST(OpenWorker, EachSourceAndKindOfBytesGetsItsReply) {
    const testing::TempFolder dir("folionix-open");
    const std::string pdfish = "%PDF-1.4\nnot much of a document\n";
    const fs::path deleted = dir.put("gone.pdf", pdfish);
    fs::remove(deleted);
    const fs::path linked = dir.put("Linked.PDF", pdfish);
    // Has the same content as the accepted link, so only the name can be the cause of the refusal.
    // The accepted one also shows that the extension's case does not matter.
    const fs::path linked_wrong = dir.put("linked.pdfx", pdfish);
    fs::create_directory(dir.path() / "folder.pdf");

    // Takes the place of reading a recovery copy: the key alone picks the outcome, and the folder
    // is ignored.
    Worker worker([](const fs::path&, std::string_view key) -> std::expected<cos::Bytes, std::string> {
        // The exception must end as a WorkerFailed reply and not end the thread; the row after it
        // in the table needs the same worker.
        if (key == "throws") throw std::runtime_error("boom");
        if (key == "missing") return std::unexpected(std::string("No such file or directory"));
        auto view = cos::as_bytes("%PDF-1.7\n");
        return cos::Bytes(view.begin(), view.end());
    });
    const std::string png("\x89PNG\r\n\x1a\n....", 12);
    struct Case {
        std::string name;
        Source source;
        ReplyKind kind;
        // The exact message expected, or "*" for any message that is not empty.
        std::string error;
    };
    // The first three rows show how the kind is chosen. PNG bytes are sent to conversion although
    // the name ends in .pdf, while the same plain words are converted as notes.text but opened as
    // a document as notes.dat.
    const Case cases[] = {
        {"photo.pdf", FromBytes{text_buffer(png)}, ReplyKind::Convert, ""},
        {"notes.text", FromBytes{text_buffer("plain words")}, ReplyKind::Convert, ""},
        {"notes.dat", FromBytes{text_buffer("plain words")}, ReplyKind::Opened, ""},
        {"gone.pdf", FromFile{deleted}, ReplyKind::ReadFailed, "No such file or directory"},
        {"folder.pdf", FromFile{dir.path() / "folder.pdf"}, ReplyKind::ReadFailed, "Is a directory"},
        {"Linked.PDF", FromLink{linked}, ReplyKind::Opened, ""},
        {"linked.pdfx", FromLink{linked_wrong}, ReplyKind::LinkFailed, "*"},
        {"folder.pdf", FromLink{dir.path() / "folder.pdf"}, ReplyKind::LinkFailed, "*"},
        {"lost", FromRecovery{dir.path(), "missing"}, ReplyKind::RecoverFailed,
         "No such file or directory"},
        {"odd", FromRecovery{dir.path(), "throws"}, ReplyKind::WorkerFailed,
         std::string(kWorkerFailedMessage)},
        {"kept", FromRecovery{dir.path(), "fine"}, ReplyKind::Opened, ""},  // still answered
    };
    std::vector<PendingOpen> pending;
    for (const Case& c : cases) {
        // The case is const, so the submission gets a copy of its source and the table keeps the
        // one compared below.
        auto p = worker.submit(submission(c.name, c.source), {}, nullptr);
        ASSERT_TRUE(p.has_value()) << c.name;
        pending.push_back(std::move(*p));
    }
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const Case& c = cases[i];
        auto reply = wait_reply(pending[i]);
        ASSERT_TRUE(reply.has_value()) << c.name;
        EXPECT_EQ(reply->kind, c.kind) << c.name << ": " << reply->error;
        if (c.error == "*") {
            EXPECT_FALSE(reply->error.empty()) << c.name;
        } else {
            EXPECT_EQ(reply->error, c.error) << c.name;
        }
        if (c.kind == ReplyKind::Convert) {
            EXPECT_EQ(reply->bytes, std::get<FromBytes>(c.source).bytes);
        }
        if (c.kind == ReplyKind::Opened) {
            // Looks at the outer optional only: these scraps of text need not open as documents,
            // they must just have been tried.
            EXPECT_TRUE(reply->opened.has_value()) << c.name;
        }
    }
}

// Holds the worker inside its first request, so everything submitted afterwards stays in the queue
// and can be counted.
TEST(OpenWorker, HoldsSixteenWaitingRequestsAndDropsThemWhenStopped) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> entered;
    auto entered_future = entered.get_future();
    Worker worker([&, released](const fs::path&, std::string_view) -> std::expected<cos::Bytes, std::string> {
        // A promise can be set only once, so this test submits a single recovery request.
        entered.set_value();
        released.wait();
        return std::unexpected(std::string("held"));
    });
    auto first = worker.submit(submission("busy", FromRecovery{"/x", "k"}), {}, nullptr);
    ASSERT_TRUE(first.has_value());
    // The first request must have left the queue before it is filled. Otherwise it could still
    // take up a place, and the last submit of the loop would be refused.
    ASSERT_EQ(entered_future.wait_for(10s), std::future_status::ready);

    std::vector<PendingOpen> queued;
    for (std::size_t i = 0; i < kMaxQueued; ++i) {
        auto p = worker.submit(submission("doc", FromBytes{text_buffer("x")}), {}, nullptr);
        ASSERT_TRUE(p.has_value()) << i;
        queued.push_back(std::move(*p));
    }
    auto refused = worker.submit(submission("one too many", FromBytes{text_buffer("x")}), {}, nullptr);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), kQueueFullMessage);
    EXPECT_EQ(queued.front().id, 2u);
    // The held request has id 1, so the waiting ones run from 2 to 1 + kMaxQueued, and the refused
    // one took no id.
    EXPECT_EQ(queued.back().id, 1 + kMaxQueued);

    // Called while the reader is still blocked, so stop cannot wait for the request in hand. The
    // queued ones are dropped before it returns, which is why their receivers are checked without
    // waiting.
    worker.stop();
    for (auto& p : queued) EXPECT_EQ(p.reply.try_recv().error(), RecvError::Disconnected);
    release.set_value();
    auto in_hand = wait_reply(*first);  // the request in hand is still finished
    ASSERT_TRUE(in_hand.has_value());
    // The reader returns an error once released, and that arrives as the ordinary reply for a
    // failed recovery.
    EXPECT_EQ(in_hand->kind, ReplyKind::RecoverFailed);
    auto late = worker.submit(submission("late", FromBytes{text_buffer("x")}), {}, nullptr);
    ASSERT_FALSE(late.has_value());
    EXPECT_EQ(late.error(), kStoppedMessage);
}

// Counts the repaints the worker asks for.
struct CountingRepaint : RepaintTarget {
    std::atomic<int> asked{0};
    void request_repaint() override { ++asked; }
};

// Calls push, next and stop on this thread with no worker attached, so the contents of the queue
// are known at each step.
TEST(OpenWorker, StoppingDropsEachQueuedRequestOnceAndEndsTheWaitingWorker) {
    Shared shared({});
    shared.set_notifier(std::make_shared<CountingRepaint>());
    std::vector<Receiver<Reply>> waiting;
    // The request's options, built empty in place, draw GCC's false report where the lambda
    // is inlined.
    FOLIONIX_GCC_MAYBE_UNINITIALIZED_OFF
    auto push = [&](std::uint64_t id) {
        auto [sender, receiver] = make_channel<Reply>();
        Request request{{}, std::move(sender), "doc", std::nullopt, std::nullopt,
                        FromBytes{text_buffer("x")}, id};
        auto pushed = shared.push(std::move(request));
        // Keeps receivers of accepted requests only, so a refused push does not shift the
        // positions used below.
        if (pushed) waiting.push_back(std::move(receiver));
        return pushed;
    };
    FOLIONIX_GCC_MAYBE_UNINITIALIZED_ON
    // Fill the queue, take ten and add five, so the waiting requests are not the first pushed.
    for (std::uint64_t id = 1; id <= kMaxQueued; ++id) ASSERT_TRUE(push(id));
    EXPECT_EQ(push(99).error(), kQueueFullMessage);
    for (std::uint64_t id = 1; id <= 10; ++id) {
        auto taken = shared.next();
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->id, id);  // oldest first
    }
    // With sixteen places, ids 11 to 16 are left and 17 to 21 join them, making eleven waiting
    // requests. Receivers 0 to 9 belong to the requests already taken, so the check after stop
    // starts at 10.
    for (std::uint64_t id = 17; id <= 21; ++id) ASSERT_TRUE(push(id));

    shared.stop();
    // Each request still queued is dropped unanswered: its reply channel disconnects.
    for (std::size_t i = 10; i < waiting.size(); ++i)
        EXPECT_EQ(waiting[i].try_recv().error(), RecvError::Disconnected) << i;
    EXPECT_EQ(shared.notifier(), nullptr);
    EXPECT_FALSE(shared.next());
    EXPECT_EQ(push(22).error(), kStoppedMessage);

    // A worker asleep on an empty queue wakes and ends.
    Shared idle({});
    std::promise<bool> ended;
    std::thread worker([&] { ended.set_value(!idle.next().has_value()); });
    // Gives the thread time to fall asleep in next(). If it is slower than that, next() finds the
    // queue already stopped and returns empty as well.
    std::this_thread::sleep_for(20ms);
    idle.stop();
    auto result = ended.get_future();
    ASSERT_EQ(result.wait_for(10s), std::future_status::ready);
    EXPECT_TRUE(result.get());
    worker.join();
}

TEST(OpenWorker, AWorkerNeverGivenARequestStartsAndStopsNothing) {
    int starts = 0;
    {
        // The inner scope destroys the worker before starts is read, so a start made while it
        // shuts down would be counted too.
        Worker worker({}, [&](std::optional<std::string>, Job) -> std::expected<void, platform::Error> {
            ++starts;
            return {};
        });
        worker.set_notifier(std::make_shared<CountingRepaint>());
        EXPECT_FALSE(worker.exists());
    }
    EXPECT_EQ(starts, 0);
}

TEST(OpenWorker, AWorkerThatCannotStartIsTriedAgainOnTheNextRequest) {
    int attempts = 0;
    Worker worker({}, [&](std::optional<std::string> name, Job job) -> std::expected<void, platform::Error> {
        EXPECT_EQ(name, std::string(kThreadName));
        // EAGAIN is what thread creation reports when resources are short. Only the first attempt
        // fails; the second goes to the real starter, so the reply at the end comes from a real
        // thread.
        if (++attempts == 1) return std::unexpected(platform::Error::from_errno(EAGAIN));
        return start_worker(std::move(name), std::move(job));
    });
    auto failed = worker.submit(submission("a", FromBytes{text_buffer("x")}), {}, nullptr);
    ASSERT_FALSE(failed.has_value());
    EXPECT_TRUE(failed.error().starts_with(kStartFailedPrefix));
    // Longer than the prefix, so the message also carries the cause.
    EXPECT_GT(failed.error().size(), kStartFailedPrefix.size());
    EXPECT_FALSE(worker.exists());
    auto ok = worker.submit(submission("a", FromBytes{text_buffer("x")}), {}, nullptr);
    ASSERT_TRUE(ok.has_value());
    // The request that failed to start a worker used up no id.
    EXPECT_EQ(ok->id, 1u);
    EXPECT_TRUE(wait_reply(*ok).has_value());
}

// Counts the early parses and remembers the bytes they were given.
struct CountingParseEngine : render::PageEngine {
    // Atomic because parse runs on a thread of its own while the test reads the count.
    std::atomic<int> parses{0};
    std::shared_ptr<render::ParsedDocument> parse(const cos::SharedBuffer&,
                                                  const std::string&) override {
        ++parses;
        return nullptr;
    }
    render::PageOutput run_page_job(render::ParsedDocument&, const render::InterpreterSettings&,
                                    bool, const std::optional<render::ReadingColors>&,
                                    const render::PageJob&) override {
        return render::PageOutput::failure("not drawn here");
    }
    std::expected<render::PageText, std::string> extract_text(render::ParsedDocument&,
                                                              std::size_t,
                                                              const render::InterpreterSettings&,
                                                              render::TextExclusions) override {
        return render::PageText{};
    }
};

TEST(OpenWorker, AnOpenedPdfComesWithItsEarlyParseOfTheSameBytesOnly) {
    const auto rows = testing::corpus_manifest();
    if (rows.empty()) GTEST_SKIP() << "shared corpus not found";
    const testing::ManifestRow* plain = nullptr;
    const testing::ManifestRow* locked = nullptr;
    for (const auto& row : rows) {
        // The plain file is opened without a password, so its row must have "-" in that column.
        // Both pointers point into rows, which must stay unchanged while they are used.
        if (!plain && row.expected.starts_with("opens") && row.password == "-") plain = &row;
        if (!locked && row.expected.starts_with("needs-password")) locked = &row;
    }
    ASSERT_TRUE(plain && locked);
    auto engine = std::make_shared<CountingParseEngine>();
    Shared shared({});
    shared.set_early_engine(engine);
    // The request's options, built empty in place, draw GCC's false report where the lambda
    // is inlined.
    FOLIONIX_GCC_MAYBE_UNINITIALIZED_OFF
    auto reply_to = [&](const testing::ManifestRow& row, engine::OptionalSecret password) {
        auto [sender, receiver] = make_channel<Reply>();
        Request request{{}, std::move(sender), row.file, std::nullopt, std::move(password),
                        FromFile{testing::kCorpus / row.file}, 1};
        // The reply is the return value here, so the channel's receiver is not read; the channel
        // only completes the request.
        return handle(shared, request);
    };
    FOLIONIX_GCC_MAYBE_UNINITIALIZED_ON

    Reply opened = reply_to(*plain, std::nullopt);
    ASSERT_TRUE(opened.opened && *opened.opened) << plain->file;
    ASSERT_TRUE(opened.early_parse) << plain->file;
    EXPECT_TRUE(opened.early_parse->fits(opened.bytes, nullptr));
    EXPECT_TRUE(opened.early_parse->fits((*opened.opened)->render_bytes().value(), nullptr))
        << "the renderer's bytes are the ones parsed early";

    // The prompt's case: the file did not open, so nothing waits for a renderer.
    Reply asked = reply_to(*locked, std::nullopt);
    ASSERT_TRUE(asked.opened && !*asked.opened) << locked->file;
    EXPECT_FALSE(asked.early_parse);

    // Both parses ran (the locked file's was abandoned, its thread still ends).
    auto parses_reach = [&](int n) {
        // Waits up to about 5 seconds for the count to reach n, then asks for exactly n, so a
        // parse too many fails as well.
        for (int i = 0; i < 1000 && engine->parses.load() < n; ++i)
            std::this_thread::sleep_for(5ms);
        return engine->parses.load() == n;
    };
    EXPECT_TRUE(parses_reach(2));

    // Opened again with the password typed: a parse without it would only fail.
    Reply retried = reply_to(*plain, engine::SecretText("typed"));
    // This file did get an early parse above, so the password alone makes the difference.
    EXPECT_FALSE(retried.early_parse);
    // Leaves a moment for an unwanted parse to show up in the count, which must still be 2.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(engine->parses.load(), 2);
}

}  // namespace
}  // namespace folionix::jobs::open_worker
