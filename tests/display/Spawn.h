#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// Starts a program whose end the test process need not wait for: it is killed when the test
// process dies, however it dies. `keepOpen` is a descriptor the program inherits.
pid_t Spawn(const std::vector<std::string>& command, int keepOpen = -1);

// Ends a program Spawn started and waits for it.
void Stop(pid_t pid);

// The first line a started program writes to the pipe end `fd`, without its newline.
std::string ReadLine(int fd);
