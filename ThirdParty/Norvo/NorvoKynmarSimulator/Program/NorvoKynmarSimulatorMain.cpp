// Runs one simulated Kynmar until interrupted: NorvoKynmarSimulator <address> [hardware-id]
#include "NorvoKynmarSimulator/KynmarSimulator.h"

#include <signal.h>
#include <stdio.h>

#include <string>

int main(int argc, char** argv)
{
	if (argc < 2 || argc > 3)
	{
		fprintf(stderr, "Usage: %s <address> [hardware-id]\n", argv[0]);
		return 2;
	}
	const std::string address = argv[1];
	const std::string hardwareId = argc > 2 ? argv[2] : "KYN-0001";

	// Block the stop signals before any thread starts, so only sigwait below receives them.
	sigset_t stopSignals;
	sigemptyset(&stopSignals);
	sigaddset(&stopSignals, SIGINT);
	sigaddset(&stopSignals, SIGTERM);
	pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

	norvo::sim::KynmarSimulator simulator(hardwareId);
	std::string error;
	if (!simulator.start(address, norvo::sim::KynmarSimulator::DefaultPort, &error))
	{
		fprintf(stderr, "%s\n", error.c_str());
		return 1;
	}
	printf("Kynmar %s listening on %s:%d\n", hardwareId.c_str(), address.c_str(), norvo::sim::KynmarSimulator::DefaultPort);
	fflush(stdout);

	int received = 0;
	sigwait(&stopSignals, &received);
	simulator.stop();
	printf("Kynmar %s stopped\n", hardwareId.c_str());
	return 0;
}
