<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>AppLocalizer</name>
    <message>
        <source>Theo hệ thống</source>
        <translation>Follow system</translation>
    </message>
    <message>
        <source>Cấu hình server không hợp lệ.</source>
        <translation>The server configuration is invalid.</translation>
    </message>
    <message>
        <source>Bạn chưa đăng nhập.</source>
        <translation>You are not signed in.</translation>
    </message>
    <message>
        <source>Server trả về dữ liệu không hợp lệ.</source>
        <translation>The server returned invalid data.</translation>
    </message>
    <message>
        <source>Mã thiết bị không hợp lệ.</source>
        <translation>Invalid device ID.</translation>
    </message>
    <message>
        <source>Ngày hết hạn không hợp lệ.</source>
        <translation>The expiry date is invalid.</translation>
    </message>
    <message>
        <source>Dữ liệu máy chủ trả về quá lớn.</source>
        <translation>The server returned too much data.</translation>
    </message>
    <message>
        <source>Không tìm thấy tài khoản hoặc sai mật khẩu.</source>
        <translation>Account not found or incorrect password.</translation>
    </message>
    <message>
        <source>Kiểm tra thông tin đã nhập.</source>
        <translation>Check the information you entered.</translation>
    </message>
    <message>
        <source>Mã xác thực không đúng. Vui lòng thử lại.</source>
        <translation>The verification code is incorrect. Please try again.</translation>
    </message>
    <message>
        <source>Mã xác thực đã hết hạn. Vui lòng bắt đầu lại.</source>
        <translation>The verification code has expired. Please start again.</translation>
    </message>
    <message>
        <source>Bạn đã thử quá nhiều lần. Vui lòng thử lại sau.</source>
        <translation>Too many attempts. Please try again later.</translation>
    </message>
    <message>
        <source>Username hoặc email này đã được sử dụng.</source>
        <translation>This username or email is already in use.</translation>
    </message>
    <message>
        <source>Chưa gửi được email. Vui lòng thử lại sau.</source>
        <translation>The email could not be sent. Please try again later.</translation>
    </message>
    <message>
        <source>Dịch vụ tài khoản tạm thời không khả dụng.</source>
        <translation>The account service is temporarily unavailable.</translation>
    </message>
    <message>
        <source>Cần email hợp lệ để bật xác minh hai bước.</source>
        <translation>A valid email address is required to turn on two-step verification.</translation>
    </message>
    <message>
        <source>Xác minh hai bước đã được bật.</source>
        <translation>Two-step verification is already on.</translation>
    </message>
    <message>
        <source>Xác minh hai bước đã được tắt.</source>
        <translation>Two-step verification is already off.</translation>
    </message>
    <message>
        <source>Máy chủ trả về lỗi. Vui lòng thử lại.</source>
        <translation>The server returned an error. Please try again.</translation>
    </message>
    <message>
        <source>Máy chủ đang dùng API quản trị cũ. Cần cập nhật API để đăng nhập bằng tài khoản web.</source>
        <translation>The server is using the old admin API. Update the API to sign in with a web account.</translation>
    </message>
    <message>
        <source>Phiên đăng nhập đã hết hạn. Vui lòng đăng nhập lại.</source>
        <translation>Your session has expired. Please sign in again.</translation>
    </message>
    <message>
        <source>Máy chủ từ chối đăng nhập. Vui lòng kiểm tra cấu hình API.</source>
        <translation>The server refused the sign-in. Please check the API configuration.</translation>
    </message>
    <message>
        <source>Hidden value</source>
        <translation>Hidden value</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>Hide value</source>
        <translation>Hide value</translation>
    </message>
    <message>
        <source>Show value</source>
        <translation>Show value</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copied</translation>
    </message>
    <message>
        <source>Copy value</source>
        <translation>Copy value</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Tất cả</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Locked</source>
        <translation>Locked</translation>
    </message>
    <message>
        <source>Hủy</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Clear search</translation>
    </message>
    <message>
        <source>Sáng</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>Tối</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <source>Mặc định sử dụng ngôn ngữ và giao diện của thiết bị.</source>
        <translation>Uses this device&apos;s language and appearance by default.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Đóng</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Dashboard</source>
        <translation>Dashboard</translation>
    </message>
    <message>
        <source>Packages</source>
        <translation>Packages</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Devices</translation>
    </message>
    <message>
        <source>Users</source>
        <translation>Users</translation>
    </message>
    <message>
        <source>Thông tin tài khoản</source>
        <translation>Account details</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Security</translation>
    </message>
    <message>
        <source>Kết nối tới máy chủ bị ngắt khi đang gửi yêu cầu nên thay đổi có thể chưa được thực hiện. Hãy kiểm tra lại trước khi thử lại.</source>
        <translation>The connection to the server was lost while the request was being sent, so the change may not have been made. Check before you try again.</translation>
    </message>
    <message>
        <source>Không kết nối được máy chủ. Kiểm tra kết nối mạng và thử lại.</source>
        <translation>Could not connect to the server. Check your network connection and try again.</translation>
    </message>
    <message>
        <source>Bạn cần nhập username và password.</source>
        <translation>Enter your username and password.</translation>
    </message>
    <message>
        <source>Đăng nhập thành công.</source>
        <translation>Signed in successfully.</translation>
    </message>
    <message>
        <source>Mật khẩu nhập lại không khớp.</source>
        <translation>The passwords do not match.</translation>
    </message>
    <message>
        <source>Mật khẩu cần dài từ 12 đến 72 byte.</source>
        <translation>The password must be 12 to 72 bytes long.</translation>
    </message>
    <message>
        <source>Email đã được xác thực. Bạn có thể đăng nhập.</source>
        <translation>Your email is verified. You can sign in now.</translation>
    </message>
    <message>
        <source>Nhập mật khẩu hiện tại để tiếp tục.</source>
        <translation>Enter your current password to continue.</translation>
    </message>
    <message>
        <source>Đã cập nhật xác minh hai bước.</source>
        <translation>Two-step verification updated.</translation>
    </message>
    <message>
        <source>Tên package không được để trống.</source>
        <translation>The package name cannot be empty.</translation>
    </message>
    <message>
        <source>Đã tới giới hạn package rồi.</source>
        <translation>You have reached your package limit.</translation>
    </message>
    <message>
        <source>Đã tạo package.</source>
        <translation>Package created.</translation>
    </message>
    <message>
        <source>Đã cập nhật package.</source>
        <translation>Package updated.</translation>
    </message>
    <message>
        <source>Đã xóa package.</source>
        <translation>Package deleted.</translation>
    </message>
    <message>
        <source>Bạn cần chọn package.</source>
        <translation>Select a package.</translation>
    </message>
    <message>
        <source>Đã tới giới hạn key rồi.</source>
        <translation>You have reached your key limit.</translation>
    </message>
    <message>
        <source>Đã tạo key.</source>
        <translation>Key created.</translation>
    </message>
    <message>
        <source>Đã đổi thời gian key.</source>
        <translation>Key expiry changed.</translation>
    </message>
    <message>
        <source>Đã mở khóa key.</source>
        <translation>Key unlocked.</translation>
    </message>
    <message>
        <source>Đã khóa key.</source>
        <translation>Key locked.</translation>
    </message>
    <message>
        <source>Đã reset device cho key.</source>
        <translation>Devices reset for the key.</translation>
    </message>
    <message>
        <source>Đã xóa key.</source>
        <translation>Key deleted.</translation>
    </message>
    <message>
        <source>Đã mở khóa device.</source>
        <translation>Device unlocked.</translation>
    </message>
    <message>
        <source>Đã khóa device.</source>
        <translation>Device locked.</translation>
    </message>
    <message>
        <source>Đã xóa device.</source>
        <translation>Device deleted.</translation>
    </message>
    <message>
        <source>Đã tạo user.</source>
        <translation>User created.</translation>
    </message>
    <message>
        <source>Đã cập nhật user.</source>
        <translation>User updated.</translation>
    </message>
    <message>
        <source>Đã xóa user.</source>
        <translation>User deleted.</translation>
    </message>
    <message>
        <source>Đã lưu thông tin tài khoản.</source>
        <translation>Account details saved.</translation>
    </message>
    <message>
        <source>Đã đổi mật khẩu.</source>
        <translation>Password changed.</translation>
    </message>
    <message>
        <source>Đã cập nhật avatar.</source>
        <translation>Avatar updated.</translation>
    </message>
    <message>
        <source>Personalize your workspace.</source>
        <translation>Personalize your workspace.</translation>
    </message>
    <message>
        <source>Đăng nhập</source>
        <translation>Sign In</translation>
    </message>
    <message>
        <source>Đăng ký</source>
        <translation>Sign Up</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Retype New Password</source>
        <translation>Retype New Password</translation>
    </message>
    <message>
        <source>Mật khẩu dài 12–72 byte.</source>
        <translation>The password must be 12–72 bytes long.</translation>
    </message>
    <message>
        <source>Mã xác thực 6 chữ số</source>
        <translation>6-digit verification code</translation>
    </message>
    <message>
        <source>Mã có hiệu lực trong 10 phút.</source>
        <translation>The code is valid for 10 minutes.</translation>
    </message>
    <message>
        <source>Xác nhận</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Ẩn mật khẩu</source>
        <translation>Hide password</translation>
    </message>
    <message>
        <source>Hiện mật khẩu</source>
        <translation>Show password</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Username</translation>
    </message>
    <message>
        <source>Username hoặc email</source>
        <translation>Username or email</translation>
    </message>
    <message>
        <source>Tạo tài khoản</source>
        <translation>Create Account</translation>
    </message>
    <message>
        <source>Xác minh hai bước</source>
        <translation>Two-Step Verification</translation>
    </message>
    <message>
        <source>Xác thực email</source>
        <translation>Email Verification</translation>
    </message>
    <message>
        <source>Nhập mã đã gửi đến</source>
        <translation>Enter the code sent to</translation>
    </message>
    <message>
        <source>Tài khoản</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>Terms of Service</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Privacy Policy</translation>
    </message>
    <message>
        <source>Gửi lại mã</source>
        <translation>Resend Code</translation>
    </message>
    <message>
        <source>Quay lại đăng nhập</source>
        <translation>Back to Sign In</translation>
    </message>
    <message>
        <source>Lỗi</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Thành công</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>Toggle sidebar</source>
        <translation>Toggle sidebar</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>Sections</source>
        <translation>Sections</translation>
    </message>
    <message>
        <source>Account sections</source>
        <translation>Account sections</translation>
    </message>
    <message>
        <source>Workspace</source>
        <translation>Workspace</translation>
    </message>
    <message>
        <source>Administrator</source>
        <translation>Administrator</translation>
    </message>
    <message>
        <source>User</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Expired</source>
        <translation>Expired</translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation>Maintenance</translation>
    </message>
    <message>
        <source>Xóa</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Hành động này không thể hoàn tác.</source>
        <translation>This action cannot be undone.</translation>
    </message>
    <message>
        <source>Create a package before issuing keys.</source>
        <translation>Create a package before issuing keys.</translation>
    </message>
    <message>
        <source>Package</source>
        <translation>Package</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Static</translation>
    </message>
    <message>
        <source>Dynamic</source>
        <translation>Dynamic</translation>
    </message>
    <message>
        <source>Key type</source>
        <translation>Key Type</translation>
    </message>
    <message>
        <source>Max Devices:</source>
        <translation>Max Devices:</translation>
    </message>
    <message>
        <source>Days:</source>
        <translation>Days:</translation>
    </message>
    <message>
        <source>Expiry (NYC)</source>
        <translation>Expiry (NYC)</translation>
    </message>
    <message>
        <source>Expiry</source>
        <translation>Expiry</translation>
    </message>
    <message>
        <source>Tạo Key</source>
        <translation>Create Key</translation>
    </message>
    <message>
        <source>Key Detail</source>
        <translation>Key Detail</translation>
    </message>
    <message>
        <source>Key Code</source>
        <translation>Key Code</translation>
    </message>
    <message>
        <source>Thời hạn</source>
        <translation>Expiry</translation>
    </message>
    <message>
        <source>Lưu thời gian</source>
        <translation>Save Expiry</translation>
    </message>
    <message>
        <source>Unlock Key</source>
        <translation>Unlock Key</translation>
    </message>
    <message>
        <source>Lock Key</source>
        <translation>Lock Key</translation>
    </message>
    <message>
        <source>Reset Key</source>
        <translation>Reset Key</translation>
    </message>
    <message>
        <source>Xóa Key</source>
        <translation>Delete Key</translation>
    </message>
    <message>
        <source>Xóa key này?</source>
        <translation>Delete this key?</translation>
    </message>
    <message>
        <source>Issue, inspect and revoke access keys.</source>
        <translation>Issue, inspect and revoke access keys.</translation>
    </message>
    <message>
        <source>Tìm key hoặc package...</source>
        <translation>Search keys or packages</translation>
    </message>
    <message>
        <source>No keys yet</source>
        <translation>No keys yet</translation>
    </message>
    <message>
        <source>Không có key nào khớp.</source>
        <translation>No keys match.</translation>
    </message>
    <message>
        <source>Create your first key to grant access.</source>
        <translation>Create your first key to grant access.</translation>
    </message>
    <message>
        <source>Try another search.</source>
        <translation>Try another search.</translation>
    </message>
    <message>
        <source>No time</source>
        <translation>No expiry</translation>
    </message>
    <message>
        <source>Tên package</source>
        <translation>Package Name</translation>
    </message>
    <message>
        <source>Contact link</source>
        <translation>Contact Link</translation>
    </message>
    <message>
        <source>Bảo trì: ON</source>
        <translation>Maintenance: ON</translation>
    </message>
    <message>
        <source>Bảo trì: OFF</source>
        <translation>Maintenance: OFF</translation>
    </message>
    <message>
        <source>Guest: ON</source>
        <translation>Guest: ON</translation>
    </message>
    <message>
        <source>Guest: OFF</source>
        <translation>Guest: OFF</translation>
    </message>
    <message>
        <source>Thêm ngày</source>
        <translation>Add days</translation>
    </message>
    <message>
        <source>Thông tin</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Project Token</source>
        <translation>Project Token</translation>
    </message>
    <message>
        <source>Thống kê</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Lưu thay đổi</source>
        <translation>Save Changes</translation>
    </message>
    <message>
        <source>Xóa Package</source>
        <translation>Delete Package</translation>
    </message>
    <message>
        <source>Package name</source>
        <translation>Package Name</translation>
    </message>
    <message>
        <source>https://...</source>
        <translation>https://...</translation>
    </message>
    <message>
        <source>VD: 30</source>
        <translation>e.g. 30</translation>
    </message>
    <message>
        <source>Số ngày phải là một số nguyên, ví dụ 30.</source>
        <translation>Days must be a whole number, e.g. 30.</translation>
    </message>
    <message>
        <source>Xóa package này?</source>
        <translation>Delete this package?</translation>
    </message>
    <message>
        <source>Organize projects and control their access.</source>
        <translation>Organize projects and control their access.</translation>
    </message>
    <message>
        <source>Tạo Package</source>
        <translation>Create Package</translation>
    </message>
    <message>
        <source>Search packages</source>
        <translation>Search packages</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>Access</translation>
    </message>
    <message>
        <source>Chưa có package nào.</source>
        <translation>No packages yet.</translation>
    </message>
    <message>
        <source>Create a package to start managing keys.</source>
        <translation>Create a package to start managing keys.</translation>
    </message>
    <message>
        <source>No matching packages</source>
        <translation>No matching packages</translation>
    </message>
    <message>
        <source>Guest Mode</source>
        <translation>Guest Mode</translation>
    </message>
    <message>
        <source>https://…</source>
        <translation>https://…</translation>
    </message>
    <message>
        <source>No link</source>
        <translation>No link</translation>
    </message>
    <message>
        <source>Role</source>
        <translation>Role</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Last Login</source>
        <translation>Last Login</translation>
    </message>
    <message>
        <source>Member Since</source>
        <translation>Member Since</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Đăng xuất</source>
        <translation>Sign Out</translation>
    </message>
    <message>
        <source>Protect your account and sign-in.</source>
        <translation>Protect your account and sign-in.</translation>
    </message>
    <message>
        <source>Manage your profile and account details.</source>
        <translation>Manage your profile and account details.</translation>
    </message>
    <message>
        <source>Chọn ảnh đại diện</source>
        <translation>Choose a Profile Picture</translation>
    </message>
    <message>
        <source>Ảnh</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>Username không thể thay đổi.</source>
        <translation>The username cannot be changed.</translation>
    </message>
    <message>
        <source>Full Name</source>
        <translation>Full Name</translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation>Save Changes</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Tên hiển thị</source>
        <translation>Display name</translation>
    </message>
    <message>
        <source>Change Password</source>
        <translation>Change Password</translation>
    </message>
    <message>
        <source>Current Password</source>
        <translation>Current Password</translation>
    </message>
    <message>
        <source>New Password</source>
        <translation>New Password</translation>
    </message>
    <message>
        <source>Require an email code after your password.</source>
        <translation>Require an email code after your password.</translation>
    </message>
    <message>
        <source>Đã bật</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Chưa bật</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Tắt xác minh hai bước</source>
        <translation>Turn Off Two-Step Verification</translation>
    </message>
    <message>
        <source>Bật xác minh hai bước</source>
        <translation>Turn On Two-Step Verification</translation>
    </message>
    <message>
        <source>Ảnh quá lớn: hãy chọn tệp nhỏ hơn 32 MB.</source>
        <translation>The picture is too large: choose a file smaller than 32 MB.</translation>
    </message>
    <message>
        <source>Tệp đã chọn không phải là ảnh đọc được.</source>
        <translation>The chosen file is not a picture that can be read.</translation>
    </message>
    <message>
        <source>Ảnh quá lớn để xử lý: hãy chọn ảnh dưới 64 megapixel.</source>
        <translation>The picture is too large to prepare: choose one under 64 megapixels.</translation>
    </message>
    <message>
        <source>Max Packages</source>
        <translation>Max Packages</translation>
    </message>
    <message>
        <source>Max Keys</source>
        <translation>Max Keys</translation>
    </message>
    <message>
        <source>Giới hạn phải là số nguyên từ 0 đến 10000 (0 = không giới hạn).</source>
        <translation>Limits must be whole numbers from 0 to 10000 (0 = no limit).</translation>
    </message>
    <message>
        <source>Lưu</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Delete this user?</source>
        <translation>Delete this user?</translation>
    </message>
    <message>
        <source>Manage roles and account limits.</source>
        <translation>Manage roles and account limits.</translation>
    </message>
    <message>
        <source>Tạo User</source>
        <translation>Create User</translation>
    </message>
    <message>
        <source>Search users</source>
        <translation>Search users</translation>
    </message>
    <message>
        <source>Usage &amp; access</source>
        <translation>Usage &amp; access</translation>
    </message>
    <message>
        <source>Chưa có user nào.</source>
        <translation>No users yet.</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>Administrator</translation>
    </message>
    <message>
        <source>Max Packages:</source>
        <translation>Max Packages:</translation>
    </message>
    <message>
        <source>Max Keys:</source>
        <translation>Max Keys:</translation>
    </message>
    <message>
        <source>0 = không giới hạn</source>
        <translation>0 = no limit</translation>
    </message>
    <message>
        <source>Tổng quan</source>
        <translation>Dashboard</translation>
    </message>
    <message>
        <source>Your API workspace at a glance.</source>
        <translation>Your API workspace at a glance.</translation>
    </message>
    <message>
        <source>Locked Keys</source>
        <translation>Locked Keys</translation>
    </message>
    <message>
        <source>View all</source>
        <translation>View All</translation>
    </message>
    <message>
        <source>Active Keys</source>
        <translation>Active Keys</translation>
    </message>
    <message>
        <source>Account security</source>
        <translation>Account Security</translation>
    </message>
    <message>
        <source>Recent activations</source>
        <translation>Recent activations</translation>
    </message>
    <message>
        <source>Latest devices connected to your packages.</source>
        <translation>Latest devices connected to your packages.</translation>
    </message>
    <message>
        <source>Activations will appear here when a device uses a key.</source>
        <translation>Activations will appear here when a device uses a key.</translation>
    </message>
    <message>
        <source>Device Detail</source>
        <translation>Device Detail</translation>
    </message>
    <message>
        <source>Device UDID</source>
        <translation>Device UDID</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Activated</source>
        <translation>Activated</translation>
    </message>
    <message>
        <source>Unlock Device</source>
        <translation>Unlock Device</translation>
    </message>
    <message>
        <source>Lock Device</source>
        <translation>Lock Device</translation>
    </message>
    <message>
        <source>Xóa Device</source>
        <translation>Delete Device</translation>
    </message>
    <message>
        <source>Xóa device này?</source>
        <translation>Delete this device?</translation>
    </message>
    <message>
        <source>Inspect activations and manage device access.</source>
        <translation>Inspect activations and manage device access.</translation>
    </message>
    <message>
        <source>Tìm device, UDID hoặc key...</source>
        <translation>Search devices, UDIDs or keys</translation>
    </message>
    <message>
        <source>No devices yet</source>
        <translation>No devices yet</translation>
    </message>
    <message>
        <source>Không có device nào khớp.</source>
        <translation>No devices match.</translation>
    </message>
    <message numerus="yes">
        <source>%1/%n Keys</source>
        <translation>
            <numerusform>%1/%n Key</numerusform>
            <numerusform>%1/%n Keys</numerusform>
        </translation>
    </message>
    <message>
        <source>%1/∞ Keys</source>
        <translation>%1/∞ Keys</translation>
    </message>
    <message numerus="yes">
        <source>%n Packages</source>
        <translation>
            <numerusform>%n Package</numerusform>
            <numerusform>%n Packages</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Keys</source>
        <translation>
            <numerusform>%n Key</numerusform>
            <numerusform>%n Keys</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Devices</source>
        <translation>
            <numerusform>%n Device</numerusform>
            <numerusform>%n Devices</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n in maintenance</source>
        <translation>
            <numerusform>%n in maintenance</numerusform>
            <numerusform>%n in maintenance</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n/%1 Devices</source>
        <translation>
            <numerusform>%n/%1 Device</numerusform>
            <numerusform>%n/%1 Devices</numerusform>
        </translation>
    </message>
    <message>
        <source>Đang tải…</source>
        <translation>Loading…</translation>
    </message>
    <message>
        <source>Chưa tải được danh sách.</source>
        <translation>The list has not been loaded.</translation>
    </message>
    <message>
        <source>Bấm Tải lại để thử lại.</source>
        <translation>Press Reload to try again.</translation>
    </message>
</context>
</TS>
