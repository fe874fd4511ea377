#!/usr/bin/env python3
"""End to end: two instances of the real app, on two devices, against the real velk-service
with sign-in tokens required (its default). Both walk their first start to `home`; then
member B's credentials as B's app keeps them (the token in its documents folder, the seals
shipped with every copy) are used to read and change member A's data, request by request.
Every such request must be refused (403 with B's token, 401 without any) and A's data must
stay as it was; A's own token must still be answered, and A's app must still reach home.

Usage: two_members_test.py --app PATH --service PATH --config INI --walker PATH [--keep]
Exit status 0 passed, 1 failed.
"""
import json
import os
import sys
import urllib.error
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_common import check, control_port, launch_app, load_walker, run_against_service, wait_until  # noqa: E402,E501
from real_service_test import Run, check_all_accepted, requests_in  # noqa: E402

JPEG = b"\xff\xd8\xff\xe0JFIF-e2e"


class TwoMembers(Run):
    def start_member(self, name, device):
        """Starts an app instance with folders of its own; returns (control port, documents)."""
        log = os.path.join(self.work, name + ".log")
        docs = os.path.join(self.work, name, "documents")
        temp = os.path.join(self.work, name, "temp")
        self.app = launch_app(
            self.args.app, log,
            ["--documents", docs, "--temp", temp, "--config", self.ini, "--device-id", device,
             "--model", "E2E " + name, "--platform", "linux"])
        self.logs.append(log)
        return control_port(self.app, log), docs

    def sign_in_app(self, walker, name, device):
        port, docs = self.start_member(name, device)
        _, seen = walker.walk(port, os.path.join(self.work, "screens-" + name), language="gb",
                              gender="male" if name == "a" else "female", timeout=30,
                              log=lambda m: print("%s: %s" % (name, m)))
        check(seen[-1:] == ["home"], "%s's start went %s" % (name, " -> ".join(seen)))
        self.stop_app()
        with open(os.path.join(docs, "cred.velk"), encoding="utf-8") as f:
            member = f.read()
        token_path = os.path.join(docs, "token.velk")
        check(os.path.exists(token_path), "%s's app keeps no sign-in token" % name)
        with open(token_path, encoding="utf-8") as f:
            token = f.read()
        check(member.isdigit() and token, "%s's app holds id %r" % (name, member))
        return member, token

    def post(self, url, body, token=None, headers=None):
        h = {"accept": "application/json", "Content-Type": "application/x-www-form-urlencoded"}
        h.update(headers or {})
        if token:
            h["Authorization"] = "Bearer " + token
        data = body if isinstance(body, bytes) else body.encode("utf-8")
        try:
            with urllib.request.urlopen(urllib.request.Request(url, data=data, headers=h),
                                        timeout=10) as reply:
                return reply.status, reply.read().decode("utf-8", "replace")
        except urllib.error.HTTPError as e:
            return e.code, e.read().decode("utf-8", "replace")

    def run(self):
        with open(self.args.config, encoding="utf-8") as f:
            settings = self.start_service(f.read())
        walker = load_walker(self.args.walker)
        a, token_a = self.sign_in_app(walker, "a", "e2e-device-a")
        b, token_b = self.sign_in_app(walker, "b", "e2e-device-b")
        check(a != b and token_a != token_b, "the two devices share a member or a token")
        check_all_accepted(requests_in(self.service_log), "the two starts")

        web = settings["mainURL1"]
        seal = lambda name: settings[name]  # noqa: E731
        # Member A's data as B might try to reach it: every request names A.
        attempts = [
            ("A's unread count", "GeneralSQL", "QueryValueS1",
             "select Count(*) as MsgCount from User_Messages where Status=1 and User_ID=%s" % a,
             "sealSelectUser"),
            ("A's conversations", "GeneralSQL", "QueryValueS1",
             "select Sender_ID, User_Name, Count(*) as TheCount from MsgsV where Status=1 and "
             "Sender_ID<>%s and User_ID=%s group by Sender_ID, User_Name" % (a, a),
             "sealSelectMsg"),
            ("A's own profile", "getUserProfile2", "L_ID", "229,@,%s" % a, "sealService"),
            ("a message in A's name", "insertMsg", "I_U_C", "%s#%s#Hello" % (a, b),
             "sealService"),
            ("a favourite in A's name", "favUnFav", "U1_U2_FV", "%s#%s#1" % (a, b),
             "sealService"),
            ("a block in A's name", "blockUserByUser", "U1_U2", "%s#%s" % (a, b), "sealService"),
            ("A's name changed", "generalUpdate1", "QueryValueU",
             "update Users_Info set User_Pwd='', User_Name='Taken', User_Phone='0', "
             "User_Email='x' where User_ID=%s" % a, "sealUpdate"),
            ("A's push id", "generalUpdate3", "UID_NotID", "%s@_#_@stolen" % a, "sealUpdate2"),
            ("A's account deleted", "generalUpdate2", "QueryValueU",
             "update Users_Info set Account_Deleted=1, Enable_Not=0 where User_ID=%s" % a,
             "sealUpdate"),
            ("A signed out", "signOut", "U1", a, "sealLogin"),
        ]
        profile = "229,@,%s" % a

        def own_profile():
            status, text = self.post(web + "getUserProfile2",
                                     "L_ID=" + profile + seal("sealService"), token_a)
            check(status == 200, "A's own token was refused: %s %s" % (status, text))
            return json.loads(text)

        before = own_profile()
        for what, method, field, value, seal_name in attempts:
            body = field + "=" + value + seal(seal_name)
            status, text = self.post(web + method, body, token_b)
            check(status == 403, "%s with B's token answered %s: %s" % (what, status, text))
            status, text = self.post(web + method, body)
            check(status == 401, "%s without a token answered %s: %s" % (what, status, text))
        # A's photo on host A is A's alone.
        status, _ = self.post(settings["phpURL"], JPEG, token_b,
                              {"filename": "client_%s.jpg" % a, "Content-Type": "image/jpeg"})
        check(status == 403, "B replaced A's photo: %s" % status)
        check(own_profile() == before, "A's profile changed under B's requests")

        # A's app still signs in and reaches home with its own token.
        logged = len(requests_in(self.service_log))
        self.sign_in_app(walker, "a", "e2e-device-a")
        check_all_accepted(requests_in(self.service_log)[logged:], "A's later start")
        print("members %s and %s: %d requests of B for A refused, A's data unchanged"
              % (a, b, 2 * len(attempts) + 1))
        return 0


def main():
    return run_against_service(TwoMembers)


if __name__ == "__main__":
    sys.exit(main())
