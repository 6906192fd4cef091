// Runs one simulated Kynmar until interrupted:
//   NorvoKynmarSimulator <address> [hardware-id] [frames-address:port] [--silent]
// With frames-address:port the device starts with its network output set there (as a configured Kynmar keeps it), so its
// tracking frames reach the LiveLink UDP source listening on that address and port. With --silent it answers no request
// on its control port, as a Kynmar whose control port the engine's network does not reach (a firewall, another network
// that only its frames are routed from): discovery and an add by address find no Kynmar there, and its frames still flow.
#include "NorvoKynmarSimulator/KynmarSimulator.h"

#include <arpa/inet.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

int main(int argc, char** argv)
{
	std::vector<std::string> arguments;
	bool silent = false;
	for (int index = 1; index < argc; ++index)
	{
		const std::string argument = argv[index];
		if (argument == "--silent")
		{
			silent = true;
		}
		else if (argument.compare(0, 2, "--") == 0)
		{
			fprintf(stderr, "Unknown option \"%s\"\n", argument.c_str());
			return 2;
		}
		else
		{
			arguments.push_back(argument);
		}
	}
	if (arguments.empty() || arguments.size() > 3)
	{
		fprintf(stderr, "Usage: %s <address> [hardware-id] [frames-address:port] [--silent]\n", argv[0]);
		return 2;
	}
	const std::string address = arguments[0];
	const std::string hardwareId = arguments.size() > 1 ? arguments[1] : "KYN-0001";
	std::string framesAddress;
	int framesPort = 0;
	if (arguments.size() > 2)
	{
		const std::string destination = arguments[2];
		const size_t colon = destination.rfind(':');
		char* end = nullptr;
		const long port = colon == std::string::npos ? 0 : strtol(destination.c_str() + colon + 1, &end, 10);
		in_addr parsed{};
		if (colon == std::string::npos || *end != 0 || port < 1 || port > 65535
			|| inet_pton(AF_INET, destination.substr(0, colon).c_str(), &parsed) != 1)
		{
			fprintf(stderr, "\"%s\" is not an IPv4 address and port (address:port)\n", destination.c_str());
			return 2;
		}
		framesAddress = destination.substr(0, colon);
		framesPort = static_cast<int>(port);
	}

	// Block the stop signals before any thread starts, so only sigwait below receives them.
	sigset_t stopSignals;
	sigemptyset(&stopSignals);
	sigaddset(&stopSignals, SIGINT);
	sigaddset(&stopSignals, SIGTERM);
	pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

	norvo::sim::KynmarSimulator simulator(hardwareId);
	simulator.modifyState([&](norvo::sim::KynmarState& state)
	{
		state.networkAddress = framesAddress;
		state.networkPort = framesPort;
	});
	simulator.setAnswering(!silent);
	std::string error;
	if (!simulator.start(address, norvo::sim::KynmarSimulator::DefaultPort, &error))
	{
		fprintf(stderr, "%s\n", error.c_str());
		return 1;
	}
	printf("Kynmar %s listening on %s:%d%s\n", hardwareId.c_str(), address.c_str(), norvo::sim::KynmarSimulator::DefaultPort,
		silent ? ", answering no request" : "");
	if (framesPort > 0)
	{
		printf("Kynmar %s sends its tracking frames to %s:%d\n", hardwareId.c_str(), framesAddress.c_str(), framesPort);
	}
	fflush(stdout);

	int received = 0;
	sigwait(&stopSignals, &received);
	simulator.stop();
	printf("Kynmar %s stopped after %d requests\n", hardwareId.c_str(), simulator.getRequestCount());
	return 0;
}
