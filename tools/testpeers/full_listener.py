"""A listener on 127.0.0.1 that never accepts, its queue of waiting connections filled by two
connections of our own: the system answers no further connection attempt, which hangs until
the client gives up. The test servers run one beside them for the clients' connect time-outs."""
import os
import socket
import time


def fill(address, count=2):
    """Connections of our own to a listener that does not accept, enough to fill its queue
    of waiting connections (count: its backlog and a few more); they must stay open."""
    fillers = []
    for _ in range(count):
        filler = socket.socket()
        filler.setblocking(False)
        filler.connect_ex(address)
        fillers.append(filler)
    time.sleep(0.2)
    return fillers


def start(port_file):
    """Opens the listener, writes its port to port_file and returns what must stay open."""
    full = socket.socket()
    full.bind(("127.0.0.1", 0))
    full.listen(0)
    keep = [full] + fill(full.getsockname())
    with open(port_file + ".tmp", "w", encoding="ascii") as f:
        f.write("%d\n" % full.getsockname()[1])
    os.replace(port_file + ".tmp", port_file)
    return keep
