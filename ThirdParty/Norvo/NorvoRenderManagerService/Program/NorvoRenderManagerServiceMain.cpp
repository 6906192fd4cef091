// Runs the render-manager service until interrupted:
//   NorvoRenderManagerService <address> <port> [--user NAME:PASSWORD]... [--service-token TOKEN]... [--accounts FILE]
//                             [--project NAME]... [--fault RULE]... [--token-lifetime SECONDS] [--no-control] [--quiet]
#include "NorvoRenderManagerService/RenderManagerService.h"
#include "NorvoRenderManagerService/RequestParsing.h"

#include <signal.h>
#include <stdio.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
bool readFile(const std::string& path, std::string& text)
{
	std::ifstream stream(path, std::ios::binary);
	if (!stream)
	{
		return false;
	}
	std::ostringstream content;
	content << stream.rdbuf();
	text = content.str();
	return !stream.bad();
}
}

int main(int argc, char** argv)
{
	norvo::sim::ServiceOptions options;
	options.logRequests = true;
	std::string error;
	if (!norvo::sim::parseCommandLine(argc, argv, options, error, &readFile))
	{
		fprintf(stderr, "%s\n", error.c_str());
		fprintf(stderr, "Usage: %s <address> <port> [--user NAME:PASSWORD]... [--service-token TOKEN]... [--accounts FILE]\n"
						"       [--project NAME]... [--fault ENDPOINT:OPTIONS]... [--token-lifetime SECONDS] [--no-control] [--quiet]\n", argv[0]);
		return 2;
	}

	// Block the stop signals before any thread starts, so only sigwait below receives them.
	sigset_t stopSignals;
	sigemptyset(&stopSignals);
	sigaddset(&stopSignals, SIGINT);
	sigaddset(&stopSignals, SIGTERM);
	pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

	norvo::sim::RenderManagerService service(options);
	if (!service.start(&error))
	{
		fprintf(stderr, "%s\n", error.c_str());
		return 1;
	}
	printf("Render manager service listening on %s\n", service.url().c_str());
	fflush(stdout);

	int received = 0;
	sigwait(&stopSignals, &received);
	service.stop();
	printf("Render manager service stopped\n");
	return 0;
}
