#include "NorvoVirtualProductionAPI/CameraManager.h"

#include "LastError.h"
#include "NorvoInternal.h"
#include "LineChannel.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace norvo
{
namespace Video
{

namespace
{
constexpr auto ConnectTimeout = std::chrono::milliseconds(2000);
// A camera quiet for this long is asked for a sign of life; quiet for twice as long, it counts as lost.
constexpr auto QuietTime = std::chrono::milliseconds(5000);

struct Camera
{
	explicit Camera(const in_addr& address)
		: Address(address)
		, AddressText(detail::formatIPv4(address))
	{
	}

	bool send(const std::string& line)
	{
		std::lock_guard<std::mutex> lock(ChannelMutex);
		std::string error;
		return bReady && Channel.sendLine(line, detail::Clock::now() + ConnectTimeout, error);
	}

	const in_addr Address;
	const std::string AddressText;
	std::thread Thread;
	std::atomic<bool> bClosing{false};

	// Guards opening, sending and shutting down; reading is the camera thread's alone.
	std::mutex ChannelMutex;
	detail::LineChannel Channel;
	bool bReady = false;
};

/** The property line "PROP <key>\t<value>" split into its parts. */
bool splitProperty(const std::string& line, std::string& key, std::string& value)
{
	if (line.compare(0, 5, "PROP ") != 0)
	{
		return false;
	}
	const size_t tab = line.find('\t', 5);
	key = line.substr(5, tab == std::string::npos ? std::string::npos : tab - 5);
	value = tab == std::string::npos ? std::string() : line.substr(tab + 1);
	return !key.empty();
}
}

struct NORVO_INTERNAL CameraManager::State
{
	std::mutex Mutex;
	std::map<std::string, std::shared_ptr<Camera>> Cameras;

	/** Takes the camera out of the list when it is still listed; true when this call did so. */
	bool unlist(const std::shared_ptr<Camera>& camera)
	{
		auto found = Cameras.find(camera->AddressText);
		if (found == Cameras.end() || found->second != camera)
		{
			return false;
		}
		Cameras.erase(found);
		return true;
	}

	void run(const std::shared_ptr<Camera>& camera, CameraType type, const std::string& password, bool bNoTimecode, const CameraConnectCallback& callback);
	void finish(const std::shared_ptr<Camera>& camera);
};

void CameraManager::State::run(const std::shared_ptr<Camera>& camera, CameraType type, const std::string& password, bool bNoTimecode, const CameraConnectCallback& callback)
{
	const auto deadline = detail::Clock::now() + ConnectTimeout;
	std::string reason;
	std::string answer;
	bool bConnected;
	{
		std::lock_guard<std::mutex> lock(camera->ChannelMutex);
		bConnected = !camera->bClosing && camera->Channel.connect(camera->Address, CameraPort, deadline, reason)
			&& camera->Channel.sendLine("HELLO " + std::to_string(static_cast<int>(type)) + " " + (bNoTimecode ? "1" : "0") + " " + password, deadline, reason);
	}
	bConnected = bConnected && camera->Channel.readLine(answer, deadline, reason);
	if (bConnected && answer.compare(0, 3, "OK ") != 0)
	{
		bConnected = false;
		reason = answer.compare(0, 4, "ERR ") == 0 ? answer.substr(4) : "unexpected answer \"" + answer + "\"";
	}
	if (!bConnected)
	{
		if (camera->bClosing)
		{
			reason = "disconnected while connecting";
		}
		const std::string message = "Could not connect to the camera at " + camera->AddressText + ": " + reason;
		finish(camera);
		if (callback)
		{
			callback(false, message.c_str(), "");
		}
		return;
	}

	const size_t tab = answer.find('\t', 3);
	const std::string model = answer.substr(3, tab == std::string::npos ? std::string::npos : tab - 3);
	const std::string version = tab == std::string::npos ? std::string() : answer.substr(tab + 1);
	const CameraPropertyHandler handler = callback ? callback(true, model.c_str(), version.c_str()) : CameraPropertyHandler();
	{
		std::lock_guard<std::mutex> lock(camera->ChannelMutex);
		camera->bReady = true;
	}

	bool bTimedOut = false;
	bool bPinged = false;
	while (!camera->bClosing)
	{
		std::string line;
		if (!camera->Channel.readLine(line, detail::Clock::now() + QuietTime, reason))
		{
			if (reason == "timed out" && !bPinged && camera->send("PING"))
			{
				bPinged = true;
				continue;
			}
			bTimedOut = reason == "timed out";
			break;
		}
		bPinged = false;
		std::string key;
		std::string value;
		if (handler && splitProperty(line, key, value))
		{
			handler(key.c_str(), value.c_str());
		}
	}
	if (!camera->bClosing && handler)
	{
		handler("disconnect", bTimedOut ? "true" : "false");
	}
	finish(camera);
}

void CameraManager::State::finish(const std::shared_ptr<Camera>& camera)
{
	std::lock_guard<std::mutex> lock(Mutex);
	// Whoever takes the camera out of the list settles its thread: here the thread lets itself go; in
	// disconnectCamera the caller waits for it.
	if (unlist(camera))
	{
		camera->Thread.detach();
	}
}

CameraManager* CameraManager::instance()
{
	// Never destroyed: camera threads may still be reporting while the process ends.
	static CameraManager* const Instance = new CameraManager();
	return Instance;
}

CameraManager::CameraManager()
	: m_state(new State())
{
}

CameraManager::~CameraManager()
{
	delete m_state;
}

bool CameraManager::connectCamera(CameraType type, const char* address, const char* password, CameraConnectCallback callback, bool noTimecode)
{
	auto refuse = [&](const std::string& reason)
	{
		detail::setLastError(reason);
		if (callback)
		{
			callback(false, reason.c_str(), "");
		}
		return false;
	};
	if (type != CameraType::Arri && type != CameraType::Sony)
	{
		return refuse("Unknown camera type " + std::to_string(static_cast<int>(type)));
	}
	in_addr parsed{};
	if (!detail::parseIPv4(address, parsed))
	{
		return refuse(std::string("\"") + (address ? address : "") + "\" is not an IPv4 address");
	}
	const std::string passwordText = password ? password : "";
	if (passwordText.find_first_of("\r\n") != std::string::npos)
	{
		return refuse("The camera password cannot contain a line break");
	}

	auto camera = std::make_shared<Camera>(parsed);
	{
		std::lock_guard<std::mutex> lock(m_state->Mutex);
		if (m_state->Cameras.count(camera->AddressText) == 0)
		{
			m_state->Cameras.emplace(camera->AddressText, camera);
			State* state = m_state;
			camera->Thread = std::thread([state, camera, type, passwordText, noTimecode, callback] { state->run(camera, type, passwordText, noTimecode, callback); });
			return true;
		}
	}
	// Refused outside the manager's lock: the callback may call back into the manager.
	return refuse("A camera is already connected at " + camera->AddressText);
}

bool CameraManager::disconnectCamera(const char* address)
{
	in_addr parsed{};
	if (!detail::parseIPv4(address, parsed))
	{
		detail::setLastError(std::string("\"") + (address ? address : "") + "\" is not an IPv4 address");
		return false;
	}
	std::shared_ptr<Camera> camera;
	{
		std::lock_guard<std::mutex> lock(m_state->Mutex);
		auto found = m_state->Cameras.find(detail::formatIPv4(parsed));
		if (found == m_state->Cameras.end())
		{
			detail::setLastError("No camera is connected at " + detail::formatIPv4(parsed));
			return false;
		}
		camera = found->second;
		m_state->unlist(camera);
	}
	camera->bClosing = true;
	{
		std::lock_guard<std::mutex> lock(camera->ChannelMutex);
		camera->Channel.shutdown();
	}
	if (camera->Thread.get_id() == std::this_thread::get_id())
	{
		// Called from the camera's own handler: the thread ends once the handler returns.
		camera->Thread.detach();
	}
	else
	{
		camera->Thread.join();
	}
	return true;
}

namespace
{
bool sendToAll(std::mutex& mutex, const std::map<std::string, std::shared_ptr<Camera>>& cameras, const std::string& line)
{
	std::vector<std::shared_ptr<Camera>> ready;
	{
		std::lock_guard<std::mutex> lock(mutex);
		for (const auto& entry : cameras)
		{
			ready.push_back(entry.second);
		}
	}
	bool bAllTold = true;
	int told = 0;
	for (const std::shared_ptr<Camera>& camera : ready)
	{
		if (camera->send(line))
		{
			++told;
		}
		else
		{
			bAllTold = false;
			detail::setLastError("The camera at " + camera->AddressText + " is not ready");
		}
	}
	if (ready.empty())
	{
		detail::setLastError("No camera is connected");
	}
	return told > 0 && bAllTold;
}
}

bool CameraManager::rollRecord()
{
	return sendToAll(m_state->Mutex, m_state->Cameras, "RECORD 1");
}

bool CameraManager::stopRecord()
{
	return sendToAll(m_state->Mutex, m_state->Cameras, "RECORD 0");
}

} // namespace Video
} // namespace norvo
