"""lumeq view: what its page hides, and that nothing in a run becomes part of its markup."""

import base64
import hashlib
import json
import re
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "host"))
from support import call  # noqa: E402
from viewed import Page, ViewTestCase, event, log_line, refusal  # noqa: E402

TOKEN = "eyJhbGciOi.Secret-42"
TURNED = "rlWuoTpvBv.Frperg-42"
"""In ROT13, as settings have it."""
OTHER_TOKEN = "live-token"
UUID = "1c852a4d-b800-1f08-abcd-3c52821f9ab0"
OTHER_UUID = "3D1219C7-C4C5-404A-AA1F-6D2A48ADFDA4"
HASH = "facfc3f2d1bebd6546317e8cab1959cab43afd7cacc4c779f84af9c5a14284fb"
GUID = "cc49b320-6c0f-4aaa-b78c-4976919dca78"
SESSION_UUID = "6f697fc1-f011-4589-898c-0108e9ee75e2"
MESSAGE = {"app_session_uuid": SESSION_UUID, "sys_uuid": OTHER_UUID, "app_deployed_uuid": UUID, "pc_sku": "SN12345",
           "app_id": "Scan/1.0"}

HOSTILE = ["</script><script>alert(1)</script>", "<!--<script>", "--><img src=x onerror=alert(1)>", "\"'><b>", "]]>", "&lt;b&gt;",
           "\u2028\u2029", "\u202eevil\u2066", "\ufeff", "a\x00b\x07\x1b[31m\x7f\x85", "{{7*7}}${x}", "javascript:alert(1)",
           "</style></title></textarea></pre>", "\\u003c/script>"]


def click(**more) -> dict:
    return call("ButtonClicked", **{"screenName": "Home", "controlName": "ok", **more})


def request() -> str:
    body = json.dumps(MESSAGE, separators=(",", ":")).encode()
    body = '{"messages":[{"body":"=?media_type:application/json.b64?=' + base64.b64encode(body).decode() + '"}]}'
    return (f"POST /projects/p/queues/q/messages HTTP/1.1\r\nAuthorization: Bearer {TOKEN}\r\n"
            f"Content-Length: {len(body)}\r\n\r\n{body}")


class Masking(ViewTestCase):
    def write_secrets(self) -> Path:
        folder = self.write_run(
            session=[call("GetBiid", deviceUuid=UUID), call("GetBiid", deviceUuid="any text at all"),
                     click(localContext={"file": "C:\\Users\\ann.smith\\scan.pdf", "mac": "00:1b:44:11:3a:b7"}),
                     call("UrlLaunchedEx", url="https://bob:pass@host/home/list"),
                     call("UrlLaunchedEx", url="file:///home/carol/a"),
                     call("TrackDiscoveredPrintersEx", discoveredDeviceList=[{"dev_biid": HASH}, {"dev_biid": "unknown"}])],
            host=[{"call": "GetBiid", "returns": HASH}, {"call": "GetBiid", "returns": HASH}],
            companion=[event("clicked", "button", "/Home#ok", _app_event_task_guid=GUID, file="C:\\Users\\ann.smith\\scan.pdf"),
                       event("launched", "url", "https://bob:pass@host/home/list"),
                       {"operation": "PostDataInternal", "data": {"dev_biid": HASH}}],
            log=[log_line(f'deviceUuid: "{UUID}"', "GetBiid"), log_line(f'...returns biid: "{HASH}"', "GetBiid"),
                 log_line('deviceUuid: "any text at all"', "GetBiid"),
                 log_line("->/projects/p/queues/q/messages " + json.dumps(MESSAGE, separators=(",", ":")), severity="DATA"),
                 log_line(f" ->HTTP POST: /projects/p Authorization: Bearer {TOKEN}  User-Agent:Scan/1.0", severity="DATA"),
                 log_line(f"GetConfigFileData: appDeployedUuid={UUID}, authToken={TURNED}", severity="DEBUG"),
                 log_line(f"PostMessageAndForget(host, Scan/1.0, p, q, {OTHER_TOKEN})", severity="DEBUG"),
                 log_line("opened C:\\\\Users\\\\ann.smith\\\\x", severity="WARNING")])
        (folder / "request-1.http").write_bytes(request().encode())
        (folder / "LumeqLocalSettings.xml").write_text(
            f"<c><AppDeployedUuid>{UUID}</AppDeployedUuid><AuthenticationToken>GBXRA</AuthenticationToken></c>")
        return folder

    def secrets_in(self, html: str) -> set[str]:
        wire = base64.b64encode(json.dumps(MESSAGE, separators=(",", ":")).encode()).decode()
        secrets = {TOKEN, TURNED, OTHER_TOKEN, "yvir-gbxra", UUID, OTHER_UUID, HASH, "SN12345", "ann.smith", "bob:pass", "carol", "00:1b:44:11:3a:b7",
                   "any text at all", "GBXRA", wire}
        return {secret for secret in secrets if secret in html}

    def test_nothing_secret_is_left(self):
        html = self.page(self.write_secrets()).html
        self.assertEqual(set(), self.secrets_in(html))
        self.assertEqual(set(), self.secrets_in(self.view("--text", self.folder / "run").stdout))

    def test_random_identifiers_that_link_events_stay(self):
        html = self.page(self.write_secrets()).html
        for kept in (GUID, SESSION_UUID, "\\\\scan.pdf"):
            self.assertTrue(kept in html, kept)
        self.assertTrue(re.search(r"https://x{3}:x+\d+@host/home/list", html))

    def test_equal_values_have_equal_stand_ins(self):
        folder = self.write_run(session=[call("GetBiid", deviceUuid=UUID), call("GetBiid", deviceUuid=OTHER_UUID),
                                         call("GetBiid", deviceUuid=UUID)])
        values = [its["arguments"][0][1] for its in self.page(folder).details()]
        self.assertEqual(values[0], values[2])
        self.assertNotEqual(values[0], values[1])
        self.assertRegex(values[0], r'^"x{8}-x{4}-x{4}-x{4}-x{11}\d"$')

    def test_bytes_on_the_wire_keep_their_number(self):
        html = self.page(self.write_secrets()).html
        self.assertIn(f"{len(request())} bytes on the wire", html)

    def test_all_of_it_on_demand(self):
        page = self.page(self.write_secrets(), "--unmasked")
        self.assertEqual({TOKEN, TURNED, OTHER_TOKEN, UUID, OTHER_UUID, HASH, "SN12345", "ann.smith", "bob:pass", "carol", "00:1b:44:11:3a:b7",
                          "any text at all", "GBXRA"}, {secret for secret in self.secrets_in(page.html) if len(secret) < 100})
        self.assertIn("this page can contain tokens", page.text)

    def test_harmless_texts_stay(self):
        texts = ["/home/list/Screen", "Users/guests", "2026-11-22T10", "12345678901234567890123456789012", "a" * 40, "a:b:c",
                 "http://host/a@b", "deadbeef"]
        rows = self.page(self.write("calls.jsonl", *(click(localContext={"a": text}) for text in texts))).details()
        self.assertEqual(['{a: "%s"}' % text for text in texts], [its["arguments"][2][1] for its in rows])


class Markup(ViewTestCase):
    def hostile_page(self, text: str, *options) -> Page:
        folder = self.write_run(
            "a&'b", session=[click(mode=text, localContext={text: text}), call("GetBiid", deviceUuid=text or "x"), {"comment": text},
                                click(screenName=text, globalContext=text),
                                call("DeviceConfigInitiated", handle=text),
                                call("DeviceConfigCompleted", taskHandle=text, taskResult=text, settingType=1)],
            host=[{"call": "ButtonClicked", "error": text}, {"call": "GetBiid", "returns": text}],
            companion=[{"operation": text, "record": {text: text}}, event("clicked", "button", text)],
            log=[log_line(f'flow: "{text}"', "ButtonClicked"), log_line(text, text), log_line(text, severity=text or "X", thread=text or "0"),
                 refusal("ButtonClicked", f'invalid [optional] {text} arg: "{text}"'),
                 log_line("->" + text + ' {"a":' + json.dumps(text) + "}", severity="DATA"),
                 log_line("<-" + text, severity="DATA")])
        (folder / "run.json").write_text(json.dumps({"session": text, "road": text}))
        (folder / "request-1.http").write_text(text)
        (folder / "LumeqLocalSettings.xml").write_text(text)
        return self.page(folder, *options)

    def assert_harmless(self, page: Page) -> None:
        self.assertLessEqual({tag for tag, name, _ in page.attributes if name == "src"}, set())
        self.assertEqual([], [attribute for attribute in page.attributes if attribute[1].startswith("on") or attribute[1] == "style"])
        links = [value for _, name, value in page.attributes if name == "href"]
        self.assertEqual([], [value for value in links if not value.startswith("#")])
        self.assertFalse(page.tags & {"img", "b>", "iframe", "object", "link", "base", "textarea"})
        kinds = [(attributes.get("type"), attributes.get("id")) for attributes, _ in page.scripts]
        self.assertEqual([("application/json", "data-1"), ("application/json", "words"), (None, None)], kinds)
        for attributes, text in page.scripts:
            if attributes:
                self.assertNotIn("<", text)

    def test_hostile_texts_stay_texts(self):
        for text in HOSTILE:
            with self.subTest(repr(text)):
                self.assert_harmless(self.hostile_page(text))

    def test_all_hostile_texts_at_once_and_unmasked(self):
        self.assert_harmless(self.hostile_page("".join(HOSTILE), "--unmasked"))

    def test_what_cannot_be_seen_is_spelled_out(self):
        page = self.hostile_page("\u202e\u2028\x07\x85")
        for character in "\u202e\u2028\x07\x85":
            self.assertNotIn(character, page.html)
        self.assertIn("\\u202e\\u2028\\u0007\\u0085", page.text)

    def test_lone_surrogates_and_bytes_that_are_no_text(self):
        folder = self.write_run(session=[click(localContext={"a": {"units": [0xD800, 65]}}, mode={"units": [0xDC00]})])
        (folder / "Lumeq.Log.txt").write_bytes(log_line("\0", "ButtonClicked").encode() + b"\xff\xfe\xed\xa0\x80\n")
        page = self.page(folder)
        self.assertEqual(['"\\udc00"', '{a: "\\ud800A"}'], [value for _, value in page.details()[0]["arguments"][1::2]])
        self.assertIn("\ufffd", page.details()[0]["log"][0][1])

    def test_lone_surrogates_in_a_record(self):
        spelled = '"a": "\\ud800", "b": "\\udc00\\\\ud800", "c": "\\ud83d\\ude00"'
        event_line = json.dumps(event("clicked", "button", "/Home#ok"))
        folder = self.write_run(session=[click()], companion=[event_line[:-1] + ", " + spelled + "}"])
        (operation,) = self.page(folder).details()[0]["companion"]
        self.assertEqual(["\\ud800", "\\udc00\\ud800", "\U0001f600"], [operation[name] for name in "abc"])

    def test_policy_allows_the_pages_own_script_and_style_alone(self):
        page = self.page(self.write("calls.jsonl", click()))

        def digest(text: str) -> str:
            return "sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode()
        (script,) = (text for attributes, text in page.scripts if not attributes)
        (style,) = page.styles
        self.assertEqual(f"default-src 'none'; script-src '{digest(script)}'; style-src '{digest(style)}'; base-uri 'none'; "
                         "form-action 'none'", page.policy)

    def test_comparison_of_hostile_runs(self):
        first = self.hostile_page("".join(HOSTILE)).rows
        self.assertEqual(5, len(first))
        page = self.page(self.folder / "a&'b", self.folder / "a&'b")
        self.assertFalse(page.tags & {"img", "iframe"})
        self.assertEqual(4, len(page.scripts))


if __name__ == "__main__":
    unittest.main()
