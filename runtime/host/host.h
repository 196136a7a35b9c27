// host.h: what the runtime host offers a program (start-up, threads, requests, windows).
#pragma once
