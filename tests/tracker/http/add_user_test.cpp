// The password of "tracker add-user" from a terminal: asked twice, never
// shown.

#include "tracker/main/add_user.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <future>
#include <stdexcept>
#include <string>

namespace dorva::tracker {
namespace {

using namespace std::chrono_literals;

// A terminal (a pseudo-terminal pair) for the reader, and a pipe for its
// prompts, so that the test answers each prompt only once it is shown.
class Terminal : public ::testing::Test {
protected:
    Terminal() {
        if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
        if (::pipe(prompts_) != 0) throw std::runtime_error("pipe");
    }
    ~Terminal() override {
        for (int fd : {master_, slave_, prompts_[0], prompts_[1]}) ::close(fd);
    }

    std::future<std::string> Read() {
        return std::async(std::launch::async, [this] { return ReadNewPassword(slave_, prompts_[1]); });
    }
    // Waits for the prompt that ends with `end`, then types the line.
    void Answer(const std::string& end, const std::string& line) {
        std::string shown;
        char c = 0;
        while (!shown.ends_with(end) && ::read(prompts_[0], &c, 1) == 1) shown += c;
        ASSERT_TRUE(shown.ends_with(end)) << shown;
        ASSERT_EQ(::write(master_, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    }
    // What the terminal showed back of the typing.
    std::string Echoed() {
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        std::string out;
        char buffer[256];
        for (ssize_t got; (got = ::read(master_, buffer, sizeof buffer)) > 0;) out.append(buffer, got);
        return out;
    }

    int master_ = -1;
    int slave_ = -1;
    int prompts_[2] = {-1, -1};
};

TEST_F(Terminal, PasswordIsAskedTwiceWithoutEcho) {
    auto password = Read();
    Answer("password: ", "Tajne heslo\n");
    Answer("again: ", "Tajne heslo\n");
    ASSERT_EQ(password.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(password.get(), "Tajne heslo");
    EXPECT_EQ(Echoed().find("Tajne"), std::string::npos);
}

TEST_F(Terminal, DifferentPasswordsAreRefused) {
    auto password = Read();
    Answer("password: ", "jedno\n");
    Answer("again: ", "druhe\n");
    ASSERT_EQ(password.wait_for(10s), std::future_status::ready);
    EXPECT_THROW(password.get(), std::runtime_error);
}

}  // namespace
}  // namespace dorva::tracker
