/*
 * Tests the file service against a per-test temporary folder. The folder holds one valid
 * content-addressed file, a file whose name hashes other contents, a non-hex name and a symlink
 * with a valid name, so load must keep exactly one file. Requests are sent as full request heads:
 * only the good file's GET must give 200, and every other target, method or malformed line must
 * give 404.
 */
#include "server/crypto.h"
#include "server/http.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class HttpFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // crypto_start must succeed before sha256_hex names the files.
        ASSERT_TRUE(crypto_start());
        // Naming the folder after the test keeps tests from sharing files, and it is emptied first
        // in case an earlier run left it behind.
        dir = fs::path(::testing::TempDir()) /
              (std::string("http_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        good = sha256_hex(content) + ".gif";
        write(good, content);
        // The name hashes "other" while the bytes are content, so load must reject it.
        write(sha256_hex("other") + ".gif", content); // name and contents disagree
        write("secret.txt", "not served");
        // Its name is the real hash with a .jpg extension, so only the symlink check keeps it out.
        fs::create_symlink(dir / good, dir / (sha256_hex(content) + ".jpg"));
        ASSERT_EQ(files.load(dir.string()), 1u);
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& name, const std::string& data) {
        std::ofstream(dir / name, std::ios::binary) << data;
    }
    HttpResponse get(const std::string& target, const char* method = "GET") {
        return http_respond(std::string(method) + " " + target + " HTTP/1.0\r\nHost: x\r\n\r\n", files);
    }

    fs::path dir;
    // Built with an explicit length of 9 because the bytes hold a NUL, which the served body and
    // its Content-Length must keep.
    const std::string content = std::string("GIF89a\0\x01\x02", 9);
    std::string good;
    FileStore files;
};

TEST_F(HttpFiles, ServesAContentAddressedFileWithItsLength) {
    const HttpResponse r = get("/files/" + good);
    EXPECT_TRUE(r.head.starts_with("HTTP/1.0 200 OK\r\n"));
    EXPECT_NE(r.head.find("\r\nContent-Length: 9\r\n"), std::string::npos);
    EXPECT_NE(r.head.find("\r\nContent-Type: image/gif\r\n"), std::string::npos);
    EXPECT_NE(r.head.find("\r\nConnection: close\r\n"), std::string::npos);
    ASSERT_TRUE(r.body);
    EXPECT_EQ(*r.body, content);
}

TEST_F(HttpFiles, EverythingElseIsNotFound) {
    const std::string targets[] = {
        "/files/" + sha256_hex("other") + ".gif", // skipped at load
        "/files/" + sha256_hex(content) + ".jpg", // a symlink
        "/files/secret.txt",
        "/files/../files/" + good,
        "/files/%2e%2e/" + good,
        "/files/" + good + "?x=1",
        "/" + good,
        "/files//" + good,
        "/FILES/" + good,
        "/files/../../../../etc/passwd",
    };
    for (const auto& t : targets) EXPECT_TRUE(get(t).head.starts_with("HTTP/1.0 404 ")) << t;
    // Method matching is exact, so HEAD, POST and a lower-case get all fail.
    for (const char* method : {"HEAD", "POST", "get"})
        EXPECT_TRUE(get("/files/" + good, method).head.starts_with("HTTP/1.0 404 ")) << method;
    EXPECT_TRUE(http_respond("garbage", files).head.starts_with("HTTP/1.0 404 "));
}

TEST(HttpHead, EndsAtTheBlankLine) {
    EXPECT_EQ(http_head_end("GET / HTTP/1.0\r\nHost: a\r\n\r\nbody"), 27u);
    // A head with bare LF line ends is also found, and a head without its blank line gives 0.
    EXPECT_EQ(http_head_end("GET / HTTP/1.0\n\n"), 16u);
    EXPECT_EQ(http_head_end("GET / HTTP/1.0\r\nHost: a\r\n"), 0u);
}

} // namespace
