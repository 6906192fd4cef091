#!/usr/bin/env python3
"""Whether an engine can serve on an IPv4 address: one this machine has, which a server binds, and that is no multicast
or broadcast address. Build/Simulators.sh's norvo_require_own_address runs it before run.sh builds.

    OwnAddress.py <address>

Exits 0 when an engine can serve there; otherwise prints why not (to go after the address in a sentence) and exits 1.

Binding alone does not tell: Linux lets a server bind the broadcast address of any of the machine's networks (that of
the loopback network, 127.255.255.255, as much as x.y.z.255 of a network card's /24), and an engine bound there is
reached by no one. So the broadcast addresses are read from every IPv4 address of every interface, as the kernel
lists them (secondary addresses too), with its prefix: the last address of its network, and the broadcast address the
interface was given where that is another. A /31 or /32 has no broadcast address.
"""

import ipaddress
import socket
import struct
import sys

LIMITED_BROADCAST = ipaddress.IPv4Address("255.255.255.255")
LOOPBACK_NETWORK = ipaddress.IPv4Network("127.0.0.0/8")

# rtnetlink: the dump of the interfaces' addresses (linux/netlink.h, linux/rtnetlink.h, linux/if_addr.h).
NETLINK_HEADER = struct.Struct("=IHHII")
ADDRESS_HEADER = struct.Struct("=BBBBI")
ATTRIBUTE_HEADER = struct.Struct("=HH")
NLMSG_ERROR = 2
NLMSG_DONE = 3
RTM_NEWADDR = 20
RTM_GETADDR = 22
NLM_F_REQUEST = 0x1
NLM_F_DUMP = 0x300
IFA_ADDRESS = 1
IFA_LOCAL = 2
IFA_LABEL = 3
IFA_BROADCAST = 4


def align(length):
    return (length + 3) & ~3


def read_attributes(data, offset, end):
    attributes = {}
    while offset + ATTRIBUTE_HEADER.size <= end:
        length, kind = ATTRIBUTE_HEADER.unpack_from(data, offset)
        if length < ATTRIBUTE_HEADER.size:
            break
        attributes[kind] = data[offset + ATTRIBUTE_HEADER.size:offset + length]
        offset += align(length)
    return attributes


def interface_addresses():
    """(label, address, prefix length, broadcast address given or None) of every IPv4 address of every interface."""
    found = []
    with socket.socket(socket.AF_NETLINK, socket.SOCK_RAW, 0) as link:
        link.bind((0, 0))
        request = ADDRESS_HEADER.pack(socket.AF_INET, 0, 0, 0, 0)
        header = NETLINK_HEADER.pack(NETLINK_HEADER.size + len(request), RTM_GETADDR, NLM_F_REQUEST | NLM_F_DUMP, 1, 0)
        link.send(header + request)
        while True:
            data = link.recv(1 << 16)
            if not data:
                raise OSError("the kernel ended the list of addresses early")
            offset = 0
            while offset + NETLINK_HEADER.size <= len(data):
                length, kind, _, _, _ = NETLINK_HEADER.unpack_from(data, offset)
                if length < NETLINK_HEADER.size:
                    raise OSError("the kernel's list of addresses does not read")
                if kind == NLMSG_DONE:
                    return found
                if kind == NLMSG_ERROR:
                    error = -struct.unpack_from("=i", data, offset + NETLINK_HEADER.size)[0]
                    raise OSError(error, "the kernel refused the list of addresses")
                if kind == RTM_NEWADDR:
                    family, prefix, _, _, _ = ADDRESS_HEADER.unpack_from(data, offset + NETLINK_HEADER.size)
                    start = offset + NETLINK_HEADER.size + ADDRESS_HEADER.size
                    attributes = read_attributes(data, start, offset + length)
                    # A point-to-point link's IFA_ADDRESS is its peer's; IFA_LOCAL is the machine's own.
                    own = attributes.get(IFA_LOCAL, attributes.get(IFA_ADDRESS))
                    if family == socket.AF_INET and own and len(own) == 4:
                        label = attributes.get(IFA_LABEL, b"").rstrip(b"\0").decode("utf-8", "replace")
                        given = attributes.get(IFA_BROADCAST)
                        found.append((label, ipaddress.IPv4Address(own), prefix,
                            ipaddress.IPv4Address(given) if given and len(given) == 4 else None))
                offset += align(length)


def broadcast_addresses():
    """Each broadcast address of this machine's networks, with the network it belongs to and the interface."""
    broadcasts = {LOOPBACK_NETWORK.broadcast_address: "the loopback network %s" % LOOPBACK_NETWORK}
    for label, address, prefix, given in interface_addresses():
        network = ipaddress.IPv4Network((address, prefix), strict=False)
        where = "the network %s (%s)" % (network, label or "an interface")
        if prefix <= 30:
            broadcasts.setdefault(network.broadcast_address, where)
        if given and given != LIMITED_BROADCAST:
            broadcasts.setdefault(given, where)
    return broadcasts


def why_no_engine_can_serve(text):
    try:
        address = ipaddress.IPv4Address(text)
    except ValueError:
        return "is not an IPv4 address"
    if address.is_multicast:
        return "is a multicast address, which no server listens on"
    if address == LIMITED_BROADCAST:
        return "is the broadcast address, which no server listens on"
    try:
        network = broadcast_addresses().get(address)
    except OSError as error:
        return "cannot be checked: this machine's networks could not be read (%s)" % (error.strerror or error)
    if network:
        return ("is the broadcast address of %s, which a server can bind but no connection reaches: the engine's Remote "
            "Control and its Kynmar would answer no one there" % network)
    probe = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    try:
        probe.bind((str(address), 0))
    except OSError as error:
        return ("is not an address of this machine (%s): the engine could bind none of its Remote Control (TCP 30010), "
            "its multi-engine server (UDP 10001) and its Kynmar's frames (UDP 6301) there" % error.strerror)
    finally:
        probe.close()
    return None


def main(arguments):
    if len(arguments) != 1:
        print("Usage: OwnAddress.py <address>", file=sys.stderr)
        return 2
    reason = why_no_engine_can_serve(arguments[0])
    if reason:
        print(reason)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
