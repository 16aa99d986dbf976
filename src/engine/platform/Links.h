#pragma once
// Opening a web link, or starting a helper program, without waiting for it:
//
//   OpenLink("https://example.com/share?text=" + PercentEncode(text, URL_UNRESERVED));
//       // PercentEncode: engine/core/PercentEncode.h
//   Links::StartProgram({"xdg-email", "--attach", file}, "the mail client", options);
//
// A handler that fails later is reported in one log line. Tests point SetProgram at a script
// of their own and call WaitAll before they look at what it did.

#include <functional>
#include <string>
#include <vector>

namespace engine {

// How Links::StartProgram runs a program.
struct ProgramOptions {
    // The program's own output and errors go to /dev/null: its failure is reported in one
    // line of ours instead.
    bool quiet = false;
    // The log line for a non-zero exit status; when empty, "<program> exited with status
    // N for <what>".
    std::function<std::string(int exitStatus)> describeFailure;
    // The tag of the log lines.
    std::string logTag = "links";
};

// Opening links with the system's handler (xdg-open). The link is passed as one argument to
// the program, never through a shell, so no character in it can run a command. The handler
// runs on its own; the game does not wait for it, and a thread of its own collects it when it
// ends (a failure is logged then), so no finished handler is left behind as a zombie.
class Links {
public:
    // Starts the handler for url; false (and one warning) when it could not be started.
    static bool OpenLink(const std::string& url);

    // Starts argv[0] (looked up in PATH unless it contains a slash) with the given arguments,
    // never through a shell, and does not wait for it; `what` names the job in log lines. False
    // (and one warning) when the program could not be started.
    static bool StartProgram(const std::vector<std::string>& argv, const std::string& what,
                             const ProgramOptions& options = {});

    // Collects finished handlers that no thread could be had to wait for, without waiting; a
    // handler that failed is logged. Called by OpenLink and StartProgram.
    static void ReapFinished();
    // Waits for every started handler to finish (exit, tests).
    static void WaitAll();

    // The handler program, looked up in PATH unless it contains a slash; "xdg-open" by default.
    static void SetProgram(std::string program);

private:
    static bool Start(const std::vector<std::string>& argv, const std::string& what,
                      const std::string& who, const ProgramOptions& options);
};

// The browser build's share: the page's share sheet (the Web Share API) with the picture at
// `picturePath`, the title and the text where the browser offers one, else `fallbackUrl` in a
// new tab. Defined in the browser build only.
void ShareInBrowser(const std::string& picturePath, const std::string& title,
                    const std::string& text, const std::string& fallbackUrl);

// The name game code calls.
inline bool OpenLink(const std::string& url) {
    return Links::OpenLink(url);
}

}  // namespace engine
