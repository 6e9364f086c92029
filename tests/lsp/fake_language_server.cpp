// A language server that misbehaves on purpose, for the client's failure paths. The first
// argument names the behaviour, the second a file where each start and each opened
// document is recorded:
//   good       answers initialize and shutdown, records every didOpen
//   crashonce  crashes after its first didOpen ever (by the record), then is good
//   crash      crashes after every didOpen
//   malformed  sends a body that is no JSON object after didOpen
//   oversized  announces a body far above any limit after didOpen
//   badheader  sends a header without Content-Length after didOpen
//   silent     reads everything and answers nothing

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

std::string g_mode;
std::string g_record;

void Record(const std::string& line) { std::ofstream(g_record, std::ios::app) << line << "\n"; }

int StartsRecorded() {
    std::ifstream in(g_record);
    int starts = 0;
    for (std::string line; std::getline(in, line);)
        starts += line == "start";
    return starts;
}

void Send(const std::string& body) {
    std::cout << "Content-Length: " << body.size() << "\r\n\r\n" << body << std::flush;
}

// The value of a number member "name": in the body, or -1.
long NumberOf(const std::string& body, const std::string& name) {
    const std::size_t at = body.find("\"" + name + "\":");
    return at == std::string::npos ? -1 : std::strtol(body.c_str() + at + name.size() + 3, nullptr, 10);
}

std::string TextOf(const std::string& body, const std::string& name) {
    const std::size_t at = body.find("\"" + name + "\":\"");
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + name.size() + 4;
    return body.substr(start, body.find('"', start) - start);
}

bool ReadMessage(std::string& body) {
    long length = -1;
    for (std::string line; std::getline(std::cin, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty()) {
            if (length < 0)
                return false;
            body.assign(static_cast<std::size_t>(length), '\0');
            return static_cast<bool>(std::cin.read(body.data(), length));
        }
        if (line.rfind("Content-Length:", 0) == 0)
            length = std::strtol(line.c_str() + 15, nullptr, 10);
    }
    return false;
}

void Misbehave() {
    if (g_mode == "crash" || (g_mode == "crashonce" && StartsRecorded() == 1))
        std::abort();
    if (g_mode == "malformed")
        std::cout << "Content-Length: 5\r\n\r\n{oops" << std::flush;
    if (g_mode == "oversized")
        std::cout << "Content-Length: 99999999999\r\n\r\n" << std::flush;
    if (g_mode == "badheader")
        std::cout << "Content-Type: text/plain\r\n\r\n{}" << std::flush;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    g_mode = argv[1];
    g_record = argv[2];
    Record("start");
    for (std::string body; ReadMessage(body);) {
        if (g_mode == "silent")
            continue;
        const std::string method = TextOf(body, "method");
        const long id = NumberOf(body, "id");
        if (method == "initialize") {
            Send(
                R"({"jsonrpc":"2.0","id":)" + std::to_string(id) +
                R"(,"result":{"capabilities":{"textDocumentSync":2,"hoverProvider":true,"definitionProvider":true}}})");
        } else if (method == "textDocument/didOpen") {
            Record("open " + TextOf(body, "uri"));
            Misbehave();
        } else if (method == "shutdown") {
            Send(R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"result":null})");
        } else if (method == "exit") {
            return 0;
        } else if (id >= 0 && method.empty() == false) {
            Send(R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"result":null})");
        }
    }
    return 0;
}
